#include "brindlekit/math/BkMathReflection.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/math/BkAngle.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/BkVelocity.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

int32_t integer(rt::Args args, size_t i, int32_t fallback = 0) { return value<int32_t>(args, i, fallback); }

std::optional<double> optionalNumber(rt::Args args, size_t i) {
  return given(args, i) ? std::optional<double>(rt::fromDynamic<double>(args[i])) : std::nullopt;
}

// Sprite and pointer arguments must be there: a missing one is a clear error
// rather than a null dereference.
BkSprite& spriteArg(rt::Args args, size_t i) {
  rt::Ref<BkSprite> sprite = object<BkSprite>(args, i);
  if (!sprite) throw rt::Error("A sprite is required as argument " + std::to_string(i + 1));
  return *sprite;
}

BkObject& objectArg(rt::Args args, size_t i) {
  rt::Ref<BkObject> target = object<BkObject>(args, i);
  if (!target) throw rt::Error("An object is required as argument " + std::to_string(i + 1));
  return *target;
}

const BkPointer& pointerArg(rt::Args args, size_t i) {
  auto* pointer = given(args, i) ? dynamic_cast<const BkPointer*>(args[i].asInstance().get()) : nullptr;
  if (!pointer) throw rt::Error("A mouse or touch is required as argument " + std::to_string(i + 1));
  return *pointer;
}

rt::Ref<BkPoint> pointArg(rt::Args args, size_t i) {
  rt::Ref<BkPoint> point = object<BkPoint>(args, i);
  if (!point) throw rt::Error("A point is required as argument " + std::to_string(i + 1));
  return point;
}

double toDegrees() { return BkAngle::get_TO_DEG(); }
double toRadians() { return BkAngle::get_TO_RAD(); }

void registerMath() {
  using M = BkMath;
  rt::ClassBuilder<BkMath> builder("brindlekit.math.BkMath");
  builder
      .staticMethod("bound",
                    [](rt::Args a) { return rt::Dynamic(M::bound(number(a, 0), optionalNumber(a, 1), optionalNumber(a, 2))); })
      .staticMethod("pointInRectangle",
                    [](rt::Args a) {
                      return rt::Dynamic(BkMath::pointInRectangle(number(a, 0), number(a, 1),
                                                                  rectangleValue(given(a, 2) ? a[2] : rt::Dynamic())));
                    })
      .staticMethod("inBounds",
                    [](rt::Args a) {
                      return rt::Dynamic(M::inBounds(number(a, 0), optionalNumber(a, 1), optionalNumber(a, 2)));
                    })
      .staticMethod("lerp", [](rt::Args a) { return rt::Dynamic(M::lerp(number(a, 0), number(a, 1), number(a, 2))); })
      .staticMethod("remapToRange",
                    [](rt::Args a) {
                      return rt::Dynamic(
                          M::remapToRange(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("roundDecimal",
                    [](rt::Args a) { return rt::Dynamic(M::roundDecimal(number(a, 0), integer(a, 1))); })
      .staticMethod("maxAdd",
                    [](rt::Args a) {
                      return rt::Dynamic(M::maxAdd(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3)));
                    })
      .staticMethod("wrap", [](rt::Args a) { return rt::Dynamic(M::wrap(integer(a, 0), integer(a, 1), integer(a, 2))); })
      .staticMethod("absInt", [](rt::Args a) { return rt::Dynamic(M::absInt(integer(a, 0))); })
      .staticMethod("minInt", [](rt::Args a) { return rt::Dynamic(M::minInt(integer(a, 0), integer(a, 1))); })
      .staticMethod("maxInt", [](rt::Args a) { return rt::Dynamic(M::maxInt(integer(a, 0), integer(a, 1))); })
      .staticMethod("isEven", [](rt::Args a) { return rt::Dynamic(M::isEven(number(a, 0))); })
      .staticMethod("isOdd", [](rt::Args a) { return rt::Dynamic(M::isOdd(number(a, 0))); })
      .staticMethod("signOf", [](rt::Args a) { return rt::Dynamic(M::signOf(number(a, 0))); })
      .staticMethod("sameSign", [](rt::Args a) { return rt::Dynamic(M::sameSign(number(a, 0), number(a, 1))); })
      .staticMethod("numericComparison",
                    [](rt::Args a) { return rt::Dynamic(M::numericComparison(number(a, 0), number(a, 1))); })
      .staticMethod("equal",
                    [](rt::Args a) { return rt::Dynamic(M::equal(number(a, 0), number(a, 1), number(a, 2, M::EPSILON))); })
      .staticMethod("getDecimals", [](rt::Args a) { return rt::Dynamic(M::getDecimals(number(a, 0))); })
      .staticMethod("fastSin", [](rt::Args a) { return rt::Dynamic(M::fastSin(number(a, 0))); })
      .staticMethod("fastCos", [](rt::Args a) { return rt::Dynamic(M::fastCos(number(a, 0))); })
      .staticMethod("sinh", [](rt::Args a) { return rt::Dynamic(M::sinh(number(a, 0))); })
      .staticMethod("dotProduct",
                    [](rt::Args a) {
                      return rt::Dynamic(M::dotProduct(number(a, 0), number(a, 1), number(a, 2), number(a, 3)));
                    })
      .staticMethod("vectorLength", [](rt::Args a) { return rt::Dynamic(M::vectorLength(number(a, 0), number(a, 1))); })
      .staticMethod("pointInCoordinates",
                    [](rt::Args a) {
                      return rt::Dynamic(M::pointInCoordinates(number(a, 0), number(a, 1), number(a, 2), number(a, 3),
                                                               number(a, 4), number(a, 5)));
                    })
      .staticMethod("pointInBkRect",
                    [](rt::Args a) {
                      rt::Ref<BkRect> rect = object<BkRect>(a, 2);
                      if (!rect) throw rt::Error("A rectangle is required as argument 3");
                      return rt::Dynamic(M::pointInBkRect(number(a, 0), number(a, 1), *rect));
                    })
      .staticMethod("mouseInBkRect",
                    [](rt::Args a) { return rt::Dynamic(M::mouseInBkRect(flag(a, 0), object<BkRect>(a, 1).get())); })
      .staticMethod("distanceBetween",
                    [](rt::Args a) { return rt::Dynamic(M::distanceBetween(spriteArg(a, 0), spriteArg(a, 1))); })
      .staticMethod("isDistanceWithin",
                    [](rt::Args a) {
                      return rt::Dynamic(M::isDistanceWithin(spriteArg(a, 0), spriteArg(a, 1), number(a, 2), flag(a, 3)));
                    })
      .staticMethod("distanceToPoint",
                    [](rt::Args a) { return rt::Dynamic(M::distanceToPoint(spriteArg(a, 0), pointArg(a, 1))); })
      .staticMethod("isDistanceToPointWithin",
                    [](rt::Args a) {
                      return rt::Dynamic(
                          M::isDistanceToPointWithin(spriteArg(a, 0), pointArg(a, 1), number(a, 2), flag(a, 3)));
                    })
      .staticMethod("distanceToMouse", [](rt::Args a) { return rt::Dynamic(M::distanceToMouse(spriteArg(a, 0))); })
      .staticMethod("isDistanceToMouseWithin",
                    [](rt::Args a) {
                      return rt::Dynamic(M::isDistanceToMouseWithin(spriteArg(a, 0), number(a, 1), flag(a, 2)));
                    })
      .staticMethod("distanceToTouch",
                    [](rt::Args a) { return rt::Dynamic(M::distanceToTouch(spriteArg(a, 0), pointerArg(a, 1))); })
      .staticMethod("isDistanceToTouchWithin", [](rt::Args a) {
        return rt::Dynamic(M::isDistanceToTouchWithin(spriteArg(a, 0), pointerArg(a, 1), number(a, 2), flag(a, 3)));
      });
}

void registerAngle() {
  using A = BkAngle;
  rt::ClassBuilder<BkAngle> builder("brindlekit.math.BkAngle");
  builder.staticAccessor<&toDegrees>("TO_DEG")
      .staticAccessor<&toRadians>("TO_RAD")
      .staticMethod("get_TO_DEG", [](rt::Args) { return rt::Dynamic(A::get_TO_DEG()); })
      .staticMethod("get_TO_RAD", [](rt::Args) { return rt::Dynamic(A::get_TO_RAD()); })
      .staticMethod("wrapAngle", [](rt::Args a) { return rt::Dynamic(A::wrapAngle(number(a, 0))); })
      .staticMethod("asDegrees", [](rt::Args a) { return rt::Dynamic(A::asDegrees(number(a, 0))); })
      .staticMethod("asRadians", [](rt::Args a) { return rt::Dynamic(A::asRadians(number(a, 0))); })
      .staticMethod("angleBetween",
                    [](rt::Args a) { return rt::Dynamic(A::angleBetween(spriteArg(a, 0), spriteArg(a, 1), flag(a, 2))); })
      .staticMethod("angleBetweenPoint",
                    [](rt::Args a) {
                      return rt::Dynamic(A::angleBetweenPoint(spriteArg(a, 0), pointArg(a, 1), flag(a, 2)));
                    })
      .staticMethod("angleBetweenTouch",
                    [](rt::Args a) {
                      return rt::Dynamic(A::angleBetweenTouch(objectArg(a, 0), pointerArg(a, 1), flag(a, 2)));
                    })
      .staticMethod("angleBetweenMouse",
                    [](rt::Args a) { return rt::Dynamic(A::angleBetweenMouse(object<BkObject>(a, 0).get(), flag(a, 1))); })
      .staticMethod("angleFromFacing",
                    [](rt::Args a) { return rt::Dynamic(A::angleFromFacing(integer(a, 0), flag(a, 1))); })
      .staticMethod("getCartesianCoords",
                    [](rt::Args a) {
                      return rt::Dynamic(A::getCartesianCoords(number(a, 0), number(a, 1), object<BkPoint>(a, 2)));
                    })
      .staticMethod("getPolarCoords",
                    [](rt::Args a) {
                      return rt::Dynamic(A::getPolarCoords(number(a, 0), number(a, 1), object<BkPoint>(a, 2)));
                    })
      .staticMethod("angleTo", [](rt::Args a) {
        return rt::Dynamic(A::angleTo(number(a, 0), number(a, 1), number(a, 2), number(a, 3), flag(a, 4)));
      });
}

void registerVelocity() {
  using V = BkVelocity;
  rt::ClassBuilder<BkVelocity> builder("brindlekit.math.BkVelocity");
  builder
      .staticMethod("computeVelocity",
                    [](rt::Args a) {
                      return rt::Dynamic(
                          V::computeVelocity(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("accelerateFromAngle",
                    [](rt::Args a) {
                      V::accelerateFromAngle(spriteArg(a, 0), number(a, 1), number(a, 2), number(a, 3), flag(a, 4, true));
                      return rt::Dynamic();
                    })
      .staticMethod("accelerateTowardsObject",
                    [](rt::Args a) {
                      V::accelerateTowardsObject(spriteArg(a, 0), spriteArg(a, 1), number(a, 2), number(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("accelerateTowardsPoint",
                    [](rt::Args a) {
                      V::accelerateTowardsPoint(spriteArg(a, 0), pointArg(a, 1), number(a, 2), number(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("accelerateTowardsTouch",
                    [](rt::Args a) {
                      V::accelerateTowardsTouch(spriteArg(a, 0), pointerArg(a, 1), number(a, 2), number(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("accelerateTowardsMouse",
                    [](rt::Args a) {
                      V::accelerateTowardsMouse(spriteArg(a, 0), number(a, 1), number(a, 2));
                      return rt::Dynamic();
                    })
      .staticMethod("moveTowardsObject",
                    [](rt::Args a) {
                      V::moveTowardsObject(spriteArg(a, 0), spriteArg(a, 1), number(a, 2, 60), integer(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("moveTowardsPoint",
                    [](rt::Args a) {
                      V::moveTowardsPoint(spriteArg(a, 0), pointArg(a, 1), number(a, 2, 60), integer(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("moveTowardsTouch",
                    [](rt::Args a) {
                      V::moveTowardsTouch(spriteArg(a, 0), pointerArg(a, 1), number(a, 2, 60), integer(a, 3));
                      return rt::Dynamic();
                    })
      .staticMethod("moveTowardsMouse",
                    [](rt::Args a) {
                      V::moveTowardsMouse(spriteArg(a, 0), number(a, 1, 60), integer(a, 2));
                      return rt::Dynamic();
                    })
      .staticMethod("velocityFromAngle",
                    [](rt::Args a) { return rt::Dynamic(V::velocityFromAngle(number(a, 0), number(a, 1))); })
      .staticMethod("velocityFromFacing",
                    [](rt::Args a) { return rt::Dynamic(V::velocityFromFacing(spriteArg(a, 0), number(a, 1))); })
      .staticMethod("speedFor", [](rt::Args a) { return rt::Dynamic(V::speedFor(integer(a, 0), integer(a, 1))); });
}

// The six numbers live in the display layer's base, which is no object itself.
template <double display::Matrix::*F>
rt::Dynamic readEntry(rt::Object& o) {
  return rt::Dynamic(static_cast<BkMatrix&>(o).*F);
}
template <double display::Matrix::*F>
void writeEntry(rt::Object& o, const rt::Dynamic& v) {
  static_cast<BkMatrix&>(o).*F = rt::fromDynamic<double>(v);
}

void registerMatrix() {
  using M = BkMatrix;
  rt::ClassBuilder<M>("brindlekit.math.BkMatrix")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<M>(number(a, 0, 1), number(a, 1), number(a, 2), number(a, 3, 1), number(a, 4), number(a, 5));
      })
      .accessor("a", &readEntry<&M::a>, &writeEntry<&M::a>)
      .accessor("b", &readEntry<&M::b>, &writeEntry<&M::b>)
      .accessor("c", &readEntry<&M::c>, &writeEntry<&M::c>)
      .accessor("d", &readEntry<&M::d>, &writeEntry<&M::d>)
      .accessor("tx", &readEntry<&M::tx>, &writeEntry<&M::tx>)
      .accessor("ty", &readEntry<&M::ty>, &writeEntry<&M::ty>)
      .method("rotateWithTrig", [](M& m, rt::Args a) { return self(m.rotateWithTrig(number(a, 0), number(a, 1))); })
      .method("rotateByPositive90", [](M& m, rt::Args) { return self(m.rotateByPositive90()); })
      .method("rotateByNegative90", [](M& m, rt::Args) { return self(m.rotateByNegative90()); })
      .method("rotateBy180", [](M& m, rt::Args) { return self(m.rotateBy180()); })
      .method("transformX", [](M& m, rt::Args a) { return rt::Dynamic(m.transformX(number(a, 0), number(a, 1))); })
      .method("transformY", [](M& m, rt::Args a) { return rt::Dynamic(m.transformY(number(a, 0), number(a, 1))); })
      .method("identity", [](M& m, rt::Args) { m.identity(); return rt::Dynamic(); })
      .method("translate", [](M& m, rt::Args a) { m.translate(number(a, 0), number(a, 1)); return rt::Dynamic(); })
      .method("scale", [](M& m, rt::Args a) { m.scale(number(a, 0), number(a, 1)); return rt::Dynamic(); })
      .method("rotate", [](M& m, rt::Args a) { m.rotate(number(a, 0)); return rt::Dynamic(); })
      .method("invert", [](M& m, rt::Args) { return rt::Dynamic(m.invert()); })
      .method("concat",
              [](M& m, rt::Args a) {
                if (auto other = object<M>(a, 0)) m.concat(*other);
                return rt::Dynamic();
              })
      .method("copyFrom", [](M& m, rt::Args a) {
        if (auto other = object<M>(a, 0)) m.copyFrom(*other);
        return rt::Dynamic();
      });
}

}  // namespace

void BkMathReflection::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkMatrix>() != nullptr) return;
  registerMath();
  registerAngle();
  registerVelocity();
  registerMatrix();
}

}  // namespace brindlekit
