/*
 * Describes the motion tweens and the colour tween to the runtime's class registry, so that code
 * holding only a name can build them, reach their fields and call their methods. registerClasses()
 * runs one function per class, and each chains its entries onto a ClassBuilder that states the
 * class, its parent and its text name. The method entries are lambdas that unpack untyped
 * arguments by position, call the C++ method and wrap the outcome in an rt::Dynamic. Text names
 * and argument positions are thus an interface of their own: a reordered C++ parameter list has to
 * be matched in its lambda.
 */
#include "brindlekit/tweens/BkMotionReflection.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/tweens/TweenOptions.h"
#include "brindlekit/tweens/misc/ColorTween.h"
#include "brindlekit/tweens/motion/CircularMotion.h"
#include "brindlekit/tweens/motion/CubicMotion.h"
#include "brindlekit/tweens/motion/LinearMotion.h"
#include "brindlekit/tweens/motion/LinearPath.h"
#include "brindlekit/tweens/motion/Motion.h"
#include "brindlekit/tweens/motion/QuadMotion.h"
#include "brindlekit/tweens/motion/QuadPath.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// The shared factory of the classes below. Argument 0 is the options record and argument 1 the
// manager. Without options an empty Dynamic goes to TweenOptions::from, and without a manager the
// null pointer makes the BkTween constructor fall back to the global manager.
template <class T>
rt::Ref<rt::Object> makeTween(rt::Args a) {
  return rt::make<T>(TweenOptions::from(given(a, 0) ? a[0] : rt::Dynamic()),
                     given(a, 1) ? rt::fromDynamic<BkTweenManager*>(a[1]) : nullptr);
}

// Turns the raw pointer that a setter returns into a counted reference inside a Dynamic, so a
// caller by name can go on with the same tween. T follows from the setter's return type.
template <class T>
rt::Dynamic chained(T* tween) {
  return rt::Dynamic(rt::refOf(tween));
}

void registerMotion() {
  using M = Motion;
  // The base is registered with the tweens; this adds the rest of its members.
  rt::ClassBuilder<M, BkTween>("brindlekit.tweens.motion.Motion")
      .factory(&makeTween<M>)
      .field<&M::_object>("_object")
      .field<&M::_wasObjectImmovable>("_wasObjectImmovable")
      .method("setObject", [](M& m, rt::Args a) { return chained(m.setObject(object<BkObject>(a, 0))); })
      .method("postUpdate", [](M& m, rt::Args) { m.postUpdate(); return rt::Dynamic(); });
}

void registerLinearMotion() {
  using L = LinearMotion;
  // The computed distance is offered twice, as the property "distance" and as the method
  // "get_distance", so both ways of asking work by name. The stored value behind it is registered
  // apart as "_distance".
  rt::ClassBuilder<L, Motion>("brindlekit.tweens.motion.LinearMotion")
      .factory(&makeTween<L>)
      .field<&L::_fromX>("_fromX")
      .field<&L::_fromY>("_fromY")
      .field<&L::_moveX>("_moveX")
      .field<&L::_moveY>("_moveY")
      .field<&L::_distance>("_distance")
      .accessor<&L::get_distance>("distance")
      .method("get_distance", [](L& l, rt::Args) { return rt::Dynamic(l.get_distance()); })
      .method("setMotion", [](L& l, rt::Args a) {
        // The flag in position 5 counts as true when left out, the same default as useDuration in
        // BkTween::linearMotion.
        return chained(l.setMotion(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), flag(a, 5, true)));
      });
}

void registerQuadMotion() {
  using Q = QuadMotion;
  rt::ClassBuilder<Q, Motion>("brindlekit.tweens.motion.QuadMotion")
      .factory(&makeTween<Q>)
      .field<&Q::_distance>("_distance")
      .field<&Q::_fromX>("_fromX")
      .field<&Q::_fromY>("_fromY")
      .field<&Q::_toX>("_toX")
      .field<&Q::_toY>("_toY")
      .field<&Q::_controlX>("_controlX")
      .field<&Q::_controlY>("_controlY")
      .accessor<&Q::get_distance>("distance")
      .method("get_distance", [](Q& q, rt::Args) { return rt::Dynamic(q.get_distance()); })
      .method("setMotion", [](Q& q, rt::Args a) {
        // The control point adds two numbers to the line's list, which moves the optional flag to
        // position 7.
        return chained(q.setMotion(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                                   number(a, 6), flag(a, 7, true)));
      });
}

void registerCubicMotion() {
  using C = CubicMotion;
  rt::ClassBuilder<C, Motion>("brindlekit.tweens.motion.CubicMotion")
      .factory(&makeTween<C>)
      .field<&C::_fromX>("_fromX")
      .field<&C::_fromY>("_fromY")
      .field<&C::_toX>("_toX")
      .field<&C::_toY>("_toY")
      .field<&C::_aX>("_aX")
      .field<&C::_aY>("_aY")
      .field<&C::_bX>("_bX")
      .field<&C::_bY>("_bY")
      .method("setMotion", [](C& c, rt::Args a) {
        // Nine numbers and no flag: as in BkTween::cubicMotion, the last one is a duration and
        // cannot be given as a speed.
        return chained(c.setMotion(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                                   number(a, 6), number(a, 7), number(a, 8)));
      });
}

void registerCircularMotion() {
  using C = CircularMotion;
  rt::ClassBuilder<C, Motion>("brindlekit.tweens.motion.CircularMotion")
      .factory(&makeTween<C>)
      .field<&C::angle>("angle")
      .field<&C::_centerX>("_centerX")
      .field<&C::_centerY>("_centerY")
      .field<&C::_radius>("_radius")
      .field<&C::_angleStart>("_angleStart")
      .field<&C::_angleFinish>("_angleFinish")
      .accessor<&C::get_circumference>("circumference")
      .method("get_circumference", [](C& c, rt::Args) { return rt::Dynamic(c.get_circumference()); })
      .method("setMotion", [](C& c, rt::Args a) {
        // Mind the mixed order: position 4 is a flag between numbers, as clockwise is in
        // BkTween::circularMotion, and has no default spelled out here. Only the last flag
        // defaults to true.
        return chained(c.setMotion(number(a, 0), number(a, 1), number(a, 2), number(a, 3), flag(a, 4), number(a, 5),
                                   flag(a, 6, true)));
      });
}

void registerLinearPath() {
  using L = LinearPath;
  // Here "distance" is a plain stored field, unlike in LinearMotion and QuadMotion, where that
  // name goes through a getter.
  rt::ClassBuilder<L, Motion>("brindlekit.tweens.motion.LinearPath")
      .factory(&makeTween<L>)
      .field<&L::distance>("distance")
      .field<&L::points>("points")
      .field<&L::_pointD>("_pointD")
      .field<&L::_pointT>("_pointT")
      .field<&L::_index>("_index")
      .field<&L::_last>("_last")
      .field<&L::_prevPoint>("_prevPoint")
      .field<&L::_nextPoint>("_nextPoint")
      .method("addPoint", [](L& l, rt::Args a) { return chained(l.addPoint(number(a, 0), number(a, 1))); })
      .method("getPoint", [](L& l, rt::Args a) { return rt::Dynamic(l.getPoint(value<int32_t>(a, 0, 0))); })
      .method("setMotion", [](L& l, rt::Args a) { return chained(l.setMotion(number(a, 0), flag(a, 1, true))); })
      .method("updatePath", [](L& l, rt::Args) { l.updatePath(); return rt::Dynamic(); });
}

void registerQuadPath() {
  using Q = QuadPath;
  rt::ClassBuilder<Q, Motion>("brindlekit.tweens.motion.QuadPath")
      .factory(&makeTween<Q>)
      .field<&Q::_points>("_points")
      .field<&Q::_distance>("_distance")
      .field<&Q::_index>("_index")
      .field<&Q::_numSegs>("_numSegs")
      .field<&Q::_updateCurve>("_updateCurve")
      .field<&Q::_curveT>("_curveT")
      .field<&Q::_curveD>("_curveD")
      .field<&Q::_a>("_a")
      .field<&Q::_b>("_b")
      .field<&Q::_c>("_c")
      .method("addPoint", [](Q& q, rt::Args a) { return chained(q.addPoint(number(a, 0), number(a, 1))); })
      .method("getPoint", [](Q& q, rt::Args a) { return rt::Dynamic(q.getPoint(value<int32_t>(a, 0, 0))); })
      .method("setMotion", [](Q& q, rt::Args a) { return chained(q.setMotion(number(a, 0), flag(a, 1, true))); })
      .method("updatePath", [](Q& q, rt::Args) { q.updatePath(); return rt::Dynamic(); })
      .method("getCurveLength", [](Q& q, rt::Args a) {
        auto start = object<BkPoint>(a, 0);
        auto control = object<BkPoint>(a, 1);
        auto finish = object<BkPoint>(a, 2);
        // getCurveLength takes the points themselves, so all three must be present before they are
        // dereferenced. If one is missing the answer is a length of 0.0, not an empty value.
        if (!start || !control || !finish) return rt::Dynamic(0.0);
        return rt::Dynamic(q.getCurveLength(*start, *control, *finish));
      });
}

// Colours cross the by-name boundary as int32_t both ways, which is why the three colours of
// ColorTween use getter and setter pairs while its sprite is a plain field. A 32-bit pattern with
// its top bit set reads as a negative number in that type: 0xFF000000 is -16777216.
rt::Dynamic colorOf(BkColor color) { return rt::Dynamic(static_cast<int32_t>(color)); }

void registerColorTween() {
  using C = ColorTween;
  // The parent is BkTween, not Motion: this tween has a sprite of its own and none of the members
  // registered for Motion.
  rt::ClassBuilder<C, BkTween>("brindlekit.tweens.misc.ColorTween")
      .factory(&makeTween<C>)
      .accessor(
          "color", [](rt::Object& o) { return colorOf(static_cast<C&>(o).color); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).color = BkColor(rt::fromDynamic<int32_t>(v)); })
      .accessor(
          "startColor", [](rt::Object& o) { return colorOf(static_cast<C&>(o).startColor); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).startColor = BkColor(rt::fromDynamic<int32_t>(v)); })
      .accessor(
          "endColor", [](rt::Object& o) { return colorOf(static_cast<C&>(o).endColor); },
          [](rt::Object& o, const rt::Dynamic& v) { static_cast<C&>(o).endColor = BkColor(rt::fromDynamic<int32_t>(v)); })
      .field<&C::sprite>("sprite")
      .method("tween", [](C& c, rt::Args a) {
        // The order is duration, start colour, end colour, sprite, whereas BkTween::color takes
        // the sprite first. A colour left out becomes 0.
        return chained(c.tween(number(a, 0), BkColor(value<int32_t>(a, 1, 0)), BkColor(value<int32_t>(a, 2, 0)),
                               object<BkSprite>(a, 3)));
      });
}

}  // namespace

void BkMotionReflection::registerClasses() {
  // LinearMotion stands for the whole set, so whatever is added to the list below is also run once
  // only, on the call that finds it unregistered.
  if (rt::ClassRegistry::instance().classOf<LinearMotion>() != nullptr) return;
  // Motion comes first because the motion classes that follow name it as their parent.
  registerMotion();
  registerLinearMotion();
  registerQuadMotion();
  registerCubicMotion();
  registerCircularMotion();
  registerLinearPath();
  registerQuadPath();
  registerColorTween();
}

}  // namespace brindlekit
