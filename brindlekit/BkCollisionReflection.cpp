// Access by name to the collision code: the object overlap tests and the
// separation functions (as function values), the group walk, the registry's
// overlap entry points, the broad phase's tree and list classes and the
// pixel-exact checks. Callbacks given by name are functions of two objects;
// a processing callback that yields anything but true counts as false.
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/system/BkLinkedList.h"
#include "brindlekit/system/BkQuadTree.h"
#include "brindlekit/tile/BkTileblock.h"
#include "brindlekit/util/BkCollision.h"
#include <type_traits>

#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/math/BkMatrix.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace brindlekit {

namespace {

// Reading past the end of the arguments gives one shared empty value instead of touching a[i], so
// a script may leave off trailing arguments. With two arguments given, argument(a, 3) refers to
// absent, which is neither a number, a bool nor a function, and the readers below then fall back.
// The result is a reference, either into the caller's arguments or to the static, so it must not
// be kept after the call.
const rt::Dynamic& argument(rt::Args a, size_t i) {
  static const rt::Dynamic absent;
  return i < a.size() ? a[i] : absent;
}
// A missing argument and one of the wrong kind are treated alike: both give the fallback, and text
// holding digits is not parsed.
double number(rt::Args a, size_t i, double fallback = 0) {
  return argument(a, i).isNumber() ? argument(a, i).toFloat() : fallback;
}
// There is no default fallback here, as the right one differs by caller: 1 for pixelPerfectCheck,
// 255 for BkG's pixelPerfectOverlap, A_LIST for the tree's add.
int32_t integer(rt::Args a, size_t i, int32_t fallback) {
  return argument(a, i).isNumber() ? argument(a, i).toInt() : fallback;
}
// Only a real bool is taken. A number is not converted, so passing 0 where the fallback is true
// still gives true.
bool flag(rt::Args a, size_t i, bool fallback = false) {
  return argument(a, i).isBool() ? argument(a, i).asBool() : fallback;
}
// Gives a raw pointer and takes no ownership, so it suits use during the call; code that keeps the
// object longer needs its own reference.
template <class T>
T* objectAt(rt::Args a, size_t i) {
  return rt::fromDynamic<T*>(argument(a, i));
}
// The null test comes before refOf, so a callback gets an empty value for an object or camera that
// is not there.
rt::Dynamic valueOf(BkBasic* basic) { return basic ? rt::Dynamic(rt::refOf(basic)) : rt::Dynamic(); }

// A value that is not a function gives a null callback, not one that answers false, so code
// testing the callback can tell "none set" from "refused".
BkQuadTree::ProcessCallback processFrom(const rt::Dynamic& value) {
  if (!value.isFunction()) return nullptr;
  // The init-capture copies the function reference into the lambda, which lets the callback
  // outlive the argument list it came from. That matters for setProcess, which stores it in a
  // static.
  return [function = value.asFunction()](BkObject* a, BkObject* b) {
    const rt::Dynamic answer = function->call({valueOf(a), valueOf(b)});
    return answer.isBool() && answer.asBool();
  };
}

BkQuadTree::NotifyCallback notifyFrom(const rt::Dynamic& value) {
  if (!value.isFunction()) return nullptr;
  // Whatever the function returns is dropped, as a notification has no answer to give.
  return [function = value.asFunction()](BkObject* a, BkObject* b) { function->call({valueOf(a), valueOf(b)}); };
}

// Each read wraps the stored callback in a new function value. Reading the static twice therefore
// gives two different functions, and neither is the one a script assigned, so they should not be
// compared for identity. Writing a read value back adds one more layer of wrapping around the same
// callback.
rt::Dynamic processValue() {
  if (!BkQuadTree::_processingCallback) return rt::Dynamic();
  // The callback is captured by copy, so a function read earlier keeps calling the callback of
  // that moment even after the static is changed or cleared.
  return rt::Dynamic(rt::Function::closure([callback = BkQuadTree::_processingCallback](rt::Args a) {
    // The answer is boxed as a real bool, which is what processFrom requires, so the function
    // still works when it is assigned back.
    return rt::Dynamic(callback(objectAt<BkObject>(a, 0), objectAt<BkObject>(a, 1)));
  }));
}
// Assigning null, or any other value that is not a function, clears the callback, and processValue
// then reads as empty.
void setProcess(rt::Dynamic value) { BkQuadTree::_processingCallback = processFrom(value); }

// Works as processValue does, with a new wrapper on each read, but the wrapper yields an empty
// value.
rt::Dynamic notifyValue() {
  if (!BkQuadTree::_notifyCallback) return rt::Dynamic();
  return rt::Dynamic(rt::Function::closure([callback = BkQuadTree::_notifyCallback](rt::Args a) {
    callback(objectAt<BkObject>(a, 0), objectAt<BkObject>(a, 1));
    return rt::Dynamic();
  }));
}
void setNotify(rt::Dynamic value) { BkQuadTree::_notifyCallback = notifyFrom(value); }

// A static function of two objects answering a bool, by name.
template <bool (*F)(BkObject*, BkObject*)>
rt::Dynamic pairFunction(rt::Args a) {
  // F is a template argument, so each wrapped function gets its own plain function with nothing
  // captured, and its address can be handed straight to staticMethod.
  return rt::Dynamic(F(objectAt<BkObject>(a, 0), objectAt<BkObject>(a, 1)));
}
template <double (*F)(BkObject*, BkObject*, bool)>
rt::Dynamic overlapFunction(rt::Args a) {
  // The third argument counts as true when it is left out or is not a bool, unlike most flags
  // here, which fall back to false.
  return rt::Dynamic(F(objectAt<BkObject>(a, 0), objectAt<BkObject>(a, 1), flag(a, 2, true)));
}

void registerTreeClasses() {
  using L = BkLinkedList;
  rt::ClassBuilder<L>("brindlekit.system.BkLinkedList")
      .constructor<>()
      .field<&L::object>("object")
      .field<&L::next>("next")
      .field<&L::exists>("exists")
      .method("destroy", [](L& l, rt::Args) { l.destroy(); return rt::Dynamic(); })
      .staticField<&L::_NUM_CACHED_BK_LIST>("_NUM_CACHED_BK_LIST")
      .staticField<&L::_cachedListsHead>("_cachedListsHead")
      .staticMethod("recycle", [](rt::Args) { return rt::Dynamic(L::recycle()); })
      .staticMethod("clearCache", [](rt::Args) { L::clearCache(); return rt::Dynamic(); });

  using Q = BkQuadTree;
  rt::ClassBuilder<Q, BkRect>("brindlekit.system.BkQuadTree")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A tree built by name is a new object from rt::make, while the static recycle below goes
        // through Q::recycle. Both read four numbers, each 0 when absent, and then another tree.
        return rt::make<Q>(number(a, 0), number(a, 1), number(a, 2), number(a, 3), objectAt<Q>(a, 4));
      })
      .field<&Q::exists>("exists")
      .field<&Q::_canSubdivide>("_canSubdivide")
      .field<&Q::_headA>("_headA")
      .field<&Q::_tailA>("_tailA")
      .field<&Q::_headB>("_headB")
      .field<&Q::_tailB>("_tailB")
      .field<&Q::_northWestTree>("_northWestTree")
      .field<&Q::_northEastTree>("_northEastTree")
      .field<&Q::_southEastTree>("_southEastTree")
      .field<&Q::_southWestTree>("_southWestTree")
      .field<&Q::_leftEdge>("_leftEdge")
      .field<&Q::_rightEdge>("_rightEdge")
      .field<&Q::_topEdge>("_topEdge")
      .field<&Q::_bottomEdge>("_bottomEdge")
      .field<&Q::_halfWidth>("_halfWidth")
      .field<&Q::_halfHeight>("_halfHeight")
      .field<&Q::_midpointX>("_midpointX")
      .field<&Q::_midpointY>("_midpointY")
      .field<&Q::next>("next")
      .method("reset", [](Q& q, rt::Args a) {
        // Numbers left out are reset to 0 and do not keep their present value: reset(5) passes 5,
        // 0, 0, 0.
        q.reset(number(a, 0), number(a, 1), number(a, 2), number(a, 3), objectAt<Q>(a, 4));
        return rt::Dynamic();
      })
      .method("load", [](Q& q, rt::Args a) {
        // Either callback may be left out, in which case load receives a null one. The converted
        // callbacks hold their own reference to the function, so the tree may use them after this
        // argument list is gone.
        q.load(objectAt<BkBasic>(a, 0), objectAt<BkBasic>(a, 1), notifyFrom(argument(a, 2)),
               processFrom(argument(a, 3)));
        return rt::Dynamic();
      })
      .method("add", [](Q& q, rt::Args a) {
        // Without a list number the object goes to A_LIST; the B list has to be asked for.
        q.add(objectAt<BkBasic>(a, 0), integer(a, 1, Q::A_LIST));
        return rt::Dynamic();
      })
      .method("addObject", [](Q& q, rt::Args) { q.addObject(); return rt::Dynamic(); })
      .method("addToList", [](Q& q, rt::Args) { q.addToList(); return rt::Dynamic(); })
      .method("execute", [](Q& q, rt::Args) { return rt::Dynamic(q.execute()); })
      .method("overlapNode", [](Q& q, rt::Args) { return rt::Dynamic(q.overlapNode()); })
      .method("destroy", [](Q& q, rt::Args) { q.destroy(); return rt::Dynamic(); })
      .staticField<&Q::divisions>("divisions")
      .staticField<&Q::_min>("_min")
      .staticField<&Q::_object>("_object")
      .staticField<&Q::_objectLeftEdge>("_objectLeftEdge")
      .staticField<&Q::_objectTopEdge>("_objectTopEdge")
      .staticField<&Q::_objectRightEdge>("_objectRightEdge")
      .staticField<&Q::_objectBottomEdge>("_objectBottomEdge")
      .staticField<&Q::_list>("_list")
      .staticField<&Q::_useBothLists>("_useBothLists")
      .staticAccessor<&processValue, &setProcess>("_processingCallback")
      .staticAccessor<&notifyValue, &setNotify>("_notifyCallback")
      .staticField<&Q::_iterator>("_iterator")
      .staticField<&Q::_objectHullX>("_objectHullX")
      .staticField<&Q::_objectHullY>("_objectHullY")
      .staticField<&Q::_objectHullWidth>("_objectHullWidth")
      .staticField<&Q::_objectHullHeight>("_objectHullHeight")
      .staticField<&Q::_checkObjectHullX>("_checkObjectHullX")
      .staticField<&Q::_checkObjectHullY>("_checkObjectHullY")
      .staticField<&Q::_checkObjectHullWidth>("_checkObjectHullWidth")
      .staticField<&Q::_checkObjectHullHeight>("_checkObjectHullHeight")
      .staticField<&Q::_NUM_CACHED_QUAD_TREES>("_NUM_CACHED_QUAD_TREES")
      .staticField<&Q::_cachedTreesHead>("_cachedTreesHead")
      .staticMethod("recycle", [](rt::Args a) {
        // The argument order must stay the same as in the factory and reset, since scripts use all
        // three alike.
        return rt::Dynamic(Q::recycle(number(a, 0), number(a, 1), number(a, 2), number(a, 3), objectAt<Q>(a, 4)));
      })
      .staticMethod("clearCache", [](rt::Args) { Q::clearCache(); return rt::Dynamic(); });
}

// A matrix or rectangle held by value in a static, by name: a copy is read
// (a new BkMatrix or BkRect) and a write takes the numbers of any object of
// that form.
template <auto P>
rt::Dynamic staticCopy() {
  // P is the address of the static, so each one gets its own accessor. As the value handed out is
  // a copy, changing a field of it by name leaves the static as it was; the whole value has to be
  // assigned back.
  const auto& held = *P;
  // The type of held is a const reference, so without remove_cvref_t the comparison would fail
  // even for a rectangle and the matrix branch would be compiled. Any type other than
  // display::Rectangle is taken for a matrix and must have the fields a, b, c, d, tx and ty.
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(held)>, display::Rectangle>) {
    return reflection_args::rectangleObject(held);
  } else {
    return rt::Dynamic(rt::make<BkMatrix>(held.a, held.b, held.c, held.d, held.tx, held.ty));
  }
}
template <auto P>
void staticAssign(const rt::Dynamic& v) {
  // A non-const reference this time, so the assignments below change the static in place and
  // references to it elsewhere stay valid.
  auto& held = *P;
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(held)>, display::Rectangle>) {
    held = reflection_args::rectangleValue(v);
  } else {
    // The value is converted in full before the first field is written, so the static never holds
    // a mix of old and new numbers while the argument is being read.
    const display::Matrix m = reflection_args::matrixValue(v);
    held.a = m.a;
    held.b = m.b;
    held.c = m.c;
    held.d = m.d;
    held.tx = m.tx;
    held.ty = m.ty;
  }
}

void registerPixelChecks() {
  using C = BkCollision;
  rt::ClassBuilder<C>("brindlekit.util.BkCollision")
      .staticField<&C::pointA>("pointA")
      .staticField<&C::pointB>("pointB")
      .staticField<&C::centerA>("centerA")
      .staticField<&C::centerB>("centerB")
      .staticField<&C::boundsA>("boundsA")
      .staticField<&C::boundsB>("boundsB")
      .staticField<&C::intersect>("intersect")
      // Value statics: read as a copy, written by value.
      .staticAccessor<&staticCopy<&C::matrixA>, &staticAssign<&C::matrixA>>("matrixA")
      .staticAccessor<&staticCopy<&C::matrixB>, &staticAssign<&C::matrixB>>("matrixB")
      .staticAccessor<&staticCopy<&C::testMatrix>, &staticAssign<&C::testMatrix>>("testMatrix")
      .staticAccessor<&staticCopy<&C::flashRect>, &staticAssign<&C::flashRect>>("flashRect")
      .staticMethod("pixelPerfectCheck", [](rt::Args a) {
        // The third argument falls back to 1 here, but to 255 in BkG's pixelPerfectOverlap, so the
        // same call without it can answer differently through the two names.
        return rt::Dynamic(C::pixelPerfectCheck(objectAt<BkSprite>(a, 0), objectAt<BkSprite>(a, 1), integer(a, 2, 1),
                                                objectAt<BkCamera>(a, 3)));
      })
      .staticMethod("pixelPerfectPointCheck", [](rt::Args a) {
        // The first two arguments are read as integers, so fractional numbers go through toInt
        // before the check sees them.
        return rt::Dynamic(C::pixelPerfectPointCheck(integer(a, 0, 0), integer(a, 1, 0), objectAt<BkSprite>(a, 2),
                                                     integer(a, 3, 1)));
      })
      .staticMethod("createCameraWall", [](rt::Args a) {
        // The two flags have opposite fallbacks: the second argument is true when left out, the
        // fourth false.
        return rt::Dynamic(C::createCameraWall(objectAt<BkCamera>(a, 0), flag(a, 1, true),
                                               integer(a, 2, 0), flag(a, 3, false)));
      });
}

}  // namespace

// The helpers above have internal linkage, so this member is the one way in from other source
// files. A new registration function in the unnamed namespace has no effect until it is called
// from here.
void BkObject::registerCollisionMembers() {
  using O = BkObject;
  // Reopens the registration made by registerClass.
  rt::ClassBuilder<O, BkBasic>("brindlekit.BkObject")
      .method("overlaps", [](O& o, rt::Args a) {
        return rt::Dynamic(o.overlaps(objectAt<BkBasic>(a, 0), flag(a, 1), objectAt<BkCamera>(a, 2)));
      })
      .method("overlapsAt", [](O& o, rt::Args a) {
        return rt::Dynamic(
            o.overlapsAt(number(a, 0), number(a, 1), objectAt<BkBasic>(a, 2), flag(a, 3), objectAt<BkCamera>(a, 4)));
      })
      .method("overlapsPoint", [](O& o, rt::Args a) {
        // The point is passed as an owning Ref, where the other objects in these methods go as raw
        // pointers.
        return rt::Dynamic(o.overlapsPoint(rt::fromDynamic<rt::Ref<BkPoint>>(argument(a, 0)), flag(a, 1),
                                           objectAt<BkCamera>(a, 2)));
      })
      .method("overlapsCallback", [](O& o, rt::Args a) {
        // The arguments are in the order the group walk hands to its callback: object, x, y,
        // screen-space flag, camera. The two numbers sit between the object and the flag, unlike
        // in overlaps.
        return rt::Dynamic(o.overlapsCallback(objectAt<BkBasic>(a, 0), number(a, 1), number(a, 2), flag(a, 3),
                                              objectAt<BkCamera>(a, 4)));
      })
      .method("overlapsAtCallback", [](O& o, rt::Args a) {
        return rt::Dynamic(o.overlapsAtCallback(objectAt<BkBasic>(a, 0), number(a, 1), number(a, 2), flag(a, 3),
                                                objectAt<BkCamera>(a, 4)));
      })
      .staticField<&O::_firstSeparateBkRect>("_firstSeparateBkRect")
      .staticField<&O::_secondSeparateBkRect>("_secondSeparateBkRect")
      .staticMethod("separate", &pairFunction<&O::separate>)
      .staticMethod("separateX", &pairFunction<&O::separateX>)
      .staticMethod("separateY", &pairFunction<&O::separateY>)
      .staticMethod("computeOverlapX", &overlapFunction<&O::computeOverlapX>)
      .staticMethod("computeOverlapY", &overlapFunction<&O::computeOverlapY>)
      .staticMethod("updateTouchingFlags", &pairFunction<&O::updateTouchingFlags>)
      .staticMethod("updateTouchingFlagsX", &pairFunction<&O::updateTouchingFlagsX>)
      .staticMethod("updateTouchingFlagsY", &pairFunction<&O::updateTouchingFlagsY>);

  using G = BkTypedGroupBase;
  // The name scripts look up is BkTypedGroup, not the C++ name BkTypedGroupBase.
  rt::ClassBuilder<G, BkBasic>("brindlekit.group.BkTypedGroup")
      .staticMethod("overlaps", [](rt::Args a) {
        const rt::Dynamic& callback = argument(a, 0);
        // Without a function to ask, the answer is false and the group is not walked.
        if (!callback.isFunction()) return rt::Dynamic(false);
        // A reference into this call's arguments, not a copy. The lambda below captures it by
        // reference too, so that lambda must not be kept after G::overlaps returns.
        const rt::Ref<rt::Function>& function = callback.asFunction();
        return rt::Dynamic(G::overlaps(
            [&](BkBasic* member, double x, double y, bool inScreenSpace, BkCamera* camera) {
              // The five values are boxed anew for each call, so the cost grows with the number of
              // members tested.
              const rt::Dynamic answer = function->call(
                  {valueOf(member), rt::Dynamic(x), rt::Dynamic(y), rt::Dynamic(inScreenSpace), valueOf(camera)});
              // As with the processing callbacks, a result of 1 does not count as an overlap; the
              // function has to return true itself.
              return answer.isBool() && answer.asBool();
            },
            G::resolveGroup(objectAt<BkBasic>(a, 1)), number(a, 2), number(a, 3), flag(a, 4),
            objectAt<BkCamera>(a, 5)));
      })
      .staticMethod("resolveGroup", [](rt::Args a) { return valueOf(G::resolveGroup(objectAt<BkBasic>(a, 0))); });

  rt::ClassBuilder<BkG>("brindlekit.BkG")
      .staticMethod("overlap", [](rt::Args a) {
        return rt::Dynamic(BkG::overlap(objectAt<BkBasic>(a, 0), objectAt<BkBasic>(a, 1), notifyFrom(argument(a, 2)),
                                        processFrom(argument(a, 3))));
      })
      .staticMethod("collide", [](rt::Args a) {
        // Only three arguments are read, so a processing callback passed as a fourth is ignored;
        // overlap is the entry that takes one.
        return rt::Dynamic(BkG::collide(objectAt<BkBasic>(a, 0), objectAt<BkBasic>(a, 1), notifyFrom(argument(a, 2))));
      })
      .staticMethod("pixelPerfectOverlap", [](rt::Args a) {
        // With no third argument the value passed is 255, while an explicit 0 is a number and is
        // passed as 0.
        return rt::Dynamic(BkG::pixelPerfectOverlap(objectAt<BkSprite>(a, 0), objectAt<BkSprite>(a, 1),
                                                    integer(a, 2, 255), objectAt<BkCamera>(a, 3)));
      });

  registerTreeClasses();
  registerPixelChecks();
}

}  // namespace brindlekit
