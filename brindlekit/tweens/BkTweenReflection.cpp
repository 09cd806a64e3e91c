/*
 * Binds the easing functions, tweens, timers, their managers and saves to the runtime's class
 * registry, so that they can be reached by name with dynamically typed arguments. A call arrives
 * as an argument list; small helpers turn each slot into a C++ value or a default, a wrapper makes
 * the real call, and the result is wrapped again as a dynamic value. The tween factories are
 * written once as templates and bound twice, for a given manager and for the tween class itself.
 * registerClasses is the entry point and registers base classes before the classes that name them.
 */
#include "brindlekit/tweens/BkTweenReflection.h"

#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tweens/misc/AngleTween.h"
#include "brindlekit/tweens/misc/ColorTween.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/util/BkColor.h"
#include "brindlekit/tweens/motion/CircularMotion.h"
#include "brindlekit/tweens/motion/CubicMotion.h"
#include "brindlekit/tweens/motion/LinearMotion.h"
#include "brindlekit/tweens/motion/LinearPath.h"
#include "brindlekit/tweens/motion/QuadMotion.h"
#include "brindlekit/tweens/motion/QuadPath.h"
#include "display/media/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {
namespace {

// Wrappers around void methods return this null, since a bound method has to give back some
// dynamic value.
rt::Dynamic none() { return rt::Dynamic(); }
// A missing slot and an explicit null both give the fallback, while an explicit 0 is kept. With
// two arguments passed, number(a, 2, 1) gives 1.
double number(rt::Args a, size_t i, double fallback) {
  return i < a.size() && !a[i].isNull() ? rt::fromDynamic<double>(a[i]) : fallback;
}
// Lets callers ask for any slot without checking the count first. The result is a reference, so
// the null for a missing slot is a static that outlives the call; a reference to a real slot is
// good only as long as the argument list.
const rt::Dynamic& arg(rt::Args a, size_t i) {
  static const rt::Dynamic null;
  return i < a.size() ? a[i] : null;
}
// Field paths given as an array of strings, or null.
std::optional<std::vector<std::string>> paths(const rt::Dynamic& value) {
  // Only an array counts. Any other value, a single string included, gives nullopt, which the
  // callers turn into a null pointer, and the manager reads that as every tween of the object. An
  // empty array has the same effect there.
  if (!value.isArray()) return std::nullopt;
  std::vector<std::string> result;
  for (const auto& item : value.asArray()->items) result.push_back(item.toString());
  return result;
}

// Asks the registry whether T already has a class entry; registerClasses uses the answer to run
// once.
template <class T>
bool registered() {
  return rt::ClassRegistry::instance().classOf<T>() != nullptr;
}

// There is no fallback for a sprite: a missing slot reaches the conversion as null.
rt::Ref<BkSprite> spriteArg(rt::Args a, size_t i) { return rt::fromDynamic<rt::Ref<BkSprite>>(arg(a, i)); }
// Colours cross as signed 32-bit integers and are wrapped as BkColor here, again without a
// fallback of their own.
BkColor colorArg(rt::Args a, size_t i) { return BkColor(rt::fromDynamic<int32_t>(arg(a, i))); }

// The factories by name, the same on the tween class (global manager) and on
// a manager: tween (object, values, duration, options), num (from, to,
// duration, options, function), angle (sprite, from, to, duration, options),
// color (sprite, duration, from, to, options).
template <class On>
rt::Dynamic tweenBy(On& on, rt::Args a) {
  // On may be a manager or GlobalFactories; the template asks only for a member called tween that
  // takes these arguments. A missing duration becomes 1, the same default as in the C++
  // declaration, and the two have to be kept in step by hand.
  return rt::Dynamic(on.tween(arg(a, 0), arg(a, 1), number(a, 2, 1), TweenOptions::from(arg(a, 3))));
}
template <class On>
rt::Dynamic numBy(On& on, rt::Args a) {
  // Both ends fall back to 0 and the duration to 1. The function sits after the options, in slot
  // 4, following the parameter order of num.
  return rt::Dynamic(on.num(number(a, 0, 0), number(a, 1, 0), number(a, 2, 1), TweenOptions::from(arg(a, 3)),
                            rt::fromDynamic<NumTweenFunction>(arg(a, 4))));
}
template <class On>
rt::Dynamic angleBy(On& on, rt::Args a) {
  // The sprite comes first here, although AngleTween's own tween method takes it last; the factory
  // does the reordering.
  return rt::Dynamic(on.angle(spriteArg(a, 0), number(a, 1, 0), number(a, 2, 0), number(a, 3, 1),
                              TweenOptions::from(arg(a, 4))));
}
template <class On>
rt::Dynamic colorBy(On& on, rt::Args a) {
  // The duration is slot 1, ahead of the colours, unlike the other value tweens, where it follows
  // the end value.
  return rt::Dynamic(on.color(spriteArg(a, 0), number(a, 1, 1), colorArg(a, 2), colorArg(a, 3),
                              TweenOptions::from(arg(a, 4))));
}

// The global managers are exposed through functions, so the current value is fetched at each read
// instead of being fixed at registration.
rt::Dynamic tweenManagerValue() { return rt::Dynamic(rt::refOf(BkTween::globalManager)); }
rt::Dynamic timerManagerValue() { return rt::Dynamic(rt::refOf(BkTimer::globalManager)); }
// The type flags are given as getters that return the constant by value, because staticAccessor is
// handed a function. They are bit flags and can be combined before being assigned to a tween's
// type.
int32_t persistType() { return BkTween::PERSIST; }
int32_t loopingType() { return BkTween::LOOPING; }
int32_t pingPongType() { return BkTween::PINGPONG; }
int32_t oneShotType() { return BkTween::ONESHOT; }
int32_t backwardType() { return BkTween::BACKWARD; }

// An options record with its defaults filled in, as resolveTweenOptions gives it.
rt::Dynamic optionsRecord(const TweenOptions& options) {
  // The record gets all seven keys whatever was set. An optional that holds nothing is stored as
  // null, so a reader can tell an unset delay from a delay of 0.
  auto record = rt::make<rt::AnonObject>();
  record->set("type", options.type ? rt::Dynamic(*options.type) : rt::Dynamic());
  record->set("onStart", rt::toDynamic(options.onStart));
  record->set("onUpdate", rt::toDynamic(options.onUpdate));
  record->set("onComplete", rt::toDynamic(options.onComplete));
  record->set("ease", rt::toDynamic(options.ease));
  record->set("startDelay", options.startDelay ? rt::Dynamic(*options.startDelay) : rt::Dynamic());
  record->set("loopDelay", options.loopDelay ? rt::Dynamic(*options.loopDelay) : rt::Dynamic());
  return rt::Dynamic(record);
}

// The motion factories by name, the same on the tween class (global manager)
// and on a manager: (object, the motion's numbers ..., options).
bool flagOr(rt::Args a, size_t i, bool fallback) { return arg(a, i).isNull() ? fallback : rt::fromDynamic<bool>(arg(a, i)); }

// Slots: 0 object, 1 to 4 the start and end coordinates, 5 duration or speed, 6 whether slot 5 is
// a duration, 7 options. Left-out coordinates become 0, slot 5 becomes 1 and the flag true.
template <class On>
rt::Dynamic linearMotionBy(On& on, rt::Args a) {
  return rt::Dynamic(on.linearMotion(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), number(a, 1, 0), number(a, 2, 0),
                                     number(a, 3, 0), number(a, 4, 0), number(a, 5, 1), flagOr(a, 6, true),
                                     TweenOptions::from(arg(a, 7))));
}
// The control point takes slots 3 and 4, between start and end, which pushes the duration or speed
// to 7, the flag to 8 and the options to 9.
template <class On>
rt::Dynamic quadMotionBy(On& on, rt::Args a) {
  return rt::Dynamic(on.quadMotion(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), number(a, 1, 0), number(a, 2, 0),
                                   number(a, 3, 0), number(a, 4, 0), number(a, 5, 0), number(a, 6, 0),
                                   number(a, 7, 1), flagOr(a, 8, true), TweenOptions::from(arg(a, 9))));
}
// Four points fill slots 1 to 8. This motion takes a duration only, so there is no flag slot: 9 is
// the duration and 10 the options.
template <class On>
rt::Dynamic cubicMotionBy(On& on, rt::Args a) {
  return rt::Dynamic(on.cubicMotion(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), number(a, 1, 0), number(a, 2, 0),
                                    number(a, 3, 0), number(a, 4, 0), number(a, 5, 0), number(a, 6, 0),
                                    number(a, 7, 0), number(a, 8, 0), number(a, 9, 1), TweenOptions::from(arg(a, 10))));
}
// Slots 1 to 4 are centre, radius and angle. There are two flags with different fallbacks:
// clockwise in slot 5 becomes false when left out, and the use of slot 6 as a duration, in slot 7,
// becomes true.
template <class On>
rt::Dynamic circularMotionBy(On& on, rt::Args a) {
  return rt::Dynamic(on.circularMotion(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), number(a, 1, 0),
                                       number(a, 2, 0), number(a, 3, 0), number(a, 4, 0), flagOr(a, 5, false),
                                       number(a, 6, 1), flagOr(a, 7, true), TweenOptions::from(arg(a, 8))));
}
// Paths take an array of points, or null for none.
std::optional<std::vector<rt::Ref<BkPoint>>> pointsArg(rt::Args a, size_t i) {
  // Null, a missing slot and any value that is not an array all mean that no points are added. An
  // empty array stays an empty vector, which adds none either.
  if (!arg(a, i).isArray()) return std::nullopt;
  return rt::fromDynamic<std::vector<rt::Ref<BkPoint>>>(arg(a, i));
}
// The optional owns the converted points and lives until the call returns, so the factory may
// borrow a pointer to them. The manager's path set-up reads the coordinates during the call and
// keeps no pointer to the vector.
template <class On>
rt::Dynamic linearPathBy(On& on, rt::Args a) {
  auto points = pointsArg(a, 1);
  return rt::Dynamic(on.linearPath(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), points ? &*points : nullptr,
                                   number(a, 2, 1), flagOr(a, 3, true), TweenOptions::from(arg(a, 4))));
}
// Same slots as linearPathBy: object, points, duration or speed, flag, options.
template <class On>
rt::Dynamic quadPathBy(On& on, rt::Args a) {
  auto points = pointsArg(a, 1);
  return rt::Dynamic(on.quadPath(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), points ? &*points : nullptr,
                                 number(a, 2, 1), flagOr(a, 3, true), TweenOptions::from(arg(a, 4))));
}

// The class's own factories go through the global manager.
struct GlobalFactories {
  // Each member forwards its arguments unchanged to the static of the same name on BkTween. That
  // gives this type the member names a manager has, so it can be passed as On and the templates
  // above need no second version. A factory added to them needs a member here before it can be
  // bound on the tween class.
  template <class... A>
  auto linearMotion(A&&... a) { return BkTween::linearMotion(std::forward<A>(a)...); }
  template <class... A>
  auto quadMotion(A&&... a) { return BkTween::quadMotion(std::forward<A>(a)...); }
  template <class... A>
  auto cubicMotion(A&&... a) { return BkTween::cubicMotion(std::forward<A>(a)...); }
  template <class... A>
  auto circularMotion(A&&... a) { return BkTween::circularMotion(std::forward<A>(a)...); }
  template <class... A>
  auto linearPath(A&&... a) { return BkTween::linearPath(std::forward<A>(a)...); }
  template <class... A>
  auto quadPath(A&&... a) { return BkTween::quadPath(std::forward<A>(a)...); }
  template <class... A>
  auto tween(A&&... a) { return BkTween::tween(std::forward<A>(a)...); }
  template <class... A>
  auto num(A&&... a) { return BkTween::num(std::forward<A>(a)...); }
  template <class... A>
  auto angle(A&&... a) { return BkTween::angle(std::forward<A>(a)...); }
  template <class... A>
  auto color(A&&... a) { return BkTween::color(std::forward<A>(a)...); }
};

// Turns a template that needs an On object into a plain function taking only the arguments, the
// form staticMethod is given below. By is a template parameter, so each factory gets its own
// function with nothing to capture.
template <rt::Dynamic (*By)(GlobalFactories&, rt::Args)>
rt::Dynamic globalFactory(rt::Args a) {
  // By takes a non-const reference, so a named object is needed; it has no fields, and a new one
  // per call costs nothing.
  GlobalFactories global;
  return By(global, a);
}

// The easing functions are bound by their addresses, with no hand-written wrappers, and the
// constants as static fields. Each string is the name used for lookup and matches its C++ name;
// renaming one side does not change the other.
void registerEase() {
  using E = BkEase;
  rt::ClassBuilder<E>("brindlekit.tweens.BkEase")
      .staticField<&E::PI2>("PI2")
      .staticField<&E::B1>("B1")
      .staticField<&E::B2>("B2")
      .staticField<&E::B3>("B3")
      .staticField<&E::B4>("B4")
      .staticField<&E::B5>("B5")
      .staticField<&E::B6>("B6")
      .staticField<&E::ELASTIC_AMPLITUDE>("ELASTIC_AMPLITUDE")
      .staticField<&E::ELASTIC_PERIOD>("ELASTIC_PERIOD")
      .staticMethod<&E::linear>("linear")
      .staticMethod<&E::quadIn>("quadIn")
      .staticMethod<&E::quadOut>("quadOut")
      .staticMethod<&E::quadInOut>("quadInOut")
      .staticMethod<&E::cubeIn>("cubeIn")
      .staticMethod<&E::cubeOut>("cubeOut")
      .staticMethod<&E::cubeInOut>("cubeInOut")
      .staticMethod<&E::quartIn>("quartIn")
      .staticMethod<&E::quartOut>("quartOut")
      .staticMethod<&E::quartInOut>("quartInOut")
      .staticMethod<&E::quintIn>("quintIn")
      .staticMethod<&E::quintOut>("quintOut")
      .staticMethod<&E::quintInOut>("quintInOut")
      .staticMethod<&E::smoothStepIn>("smoothStepIn")
      .staticMethod<&E::smoothStepOut>("smoothStepOut")
      .staticMethod<&E::smoothStepInOut>("smoothStepInOut")
      .staticMethod<&E::smootherStepIn>("smootherStepIn")
      .staticMethod<&E::smootherStepOut>("smootherStepOut")
      .staticMethod<&E::smootherStepInOut>("smootherStepInOut")
      .staticMethod<&E::sineIn>("sineIn")
      .staticMethod<&E::sineOut>("sineOut")
      .staticMethod<&E::sineInOut>("sineInOut")
      .staticMethod<&E::bounceIn>("bounceIn")
      .staticMethod<&E::bounceOut>("bounceOut")
      .staticMethod<&E::bounceInOut>("bounceInOut")
      .staticMethod<&E::circIn>("circIn")
      .staticMethod<&E::circOut>("circOut")
      .staticMethod<&E::circInOut>("circInOut")
      .staticMethod<&E::expoIn>("expoIn")
      .staticMethod<&E::expoOut>("expoOut")
      .staticMethod<&E::expoInOut>("expoInOut")
      .staticMethod<&E::backIn>("backIn")
      .staticMethod<&E::backOut>("backOut")
      .staticMethod<&E::backInOut>("backInOut")
      .staticMethod<&E::elasticIn>("elasticIn")
      .staticMethod<&E::elasticOut>("elasticOut")
      .staticMethod<&E::elasticInOut>("elasticInOut");
}

// Registers BkTween first and then its subclasses, whose builders name it as their base. Members
// bound as property or accessor go through the named getter or setter functions, so assigning type
// or active by name runs the same setter as C++ code; those bound as field are reached directly.
void registerTween() {
  using T = BkTween;
  rt::ClassBuilder<T>("brindlekit.tweens.BkTween")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Slot 0 holds the options and slot 1 the manager; either one reaches its conversion as
        // null when left out.
        return rt::make<T>(TweenOptions::from(arg(a, 0)), rt::fromDynamic<BkTweenManager*>(arg(a, 1)));
      })
      .property<&T::active, &T::set_active>("active")
      .field<&T::duration>("duration")
      .field<&T::ease>("ease")
      .field<&T::onStart>("onStart")
      .field<&T::onUpdate>("onUpdate")
      .field<&T::onComplete>("onComplete")
      .property<&T::type, &T::set_type>("type")
      .accessor<&T::get_percent, &T::set_percent>("percent")
      .field<&T::finished>("finished")
      .field<&T::scale>("scale")
      .field<&T::backward>("backward")
      .field<&T::executions>("executions")
      .property<&T::startDelay, &T::set_startDelay>("startDelay")
      .property<&T::loopDelay, &T::set_loopDelay>("loopDelay")
      .field<&T::_secondsSinceStart>("_secondsSinceStart")
      .field<&T::_delayToUse>("_delayToUse")
      .field<&T::_running>("_running")
      .field<&T::_waitingForRestart>("_waitingForRestart")
      .field<&T::_chainedTweens>("_chainedTweens")
      .field<&T::_nextTweenInChain>("_nextTweenInChain")
      .method<&T::set_startDelay>("set_startDelay")
      .method<&T::set_loopDelay>("set_loopDelay")
      .method<&T::get_percent>("get_percent")
      .method<&T::set_percent>("set_percent")
      .method<&T::set_type>("set_type")
      .method<&T::set_active>("set_active")
      // A tween chained to itself would run again forever and keep itself alive.
      .method("addChainedTween", [](T& t, rt::Args a) {
        auto next = rt::fromDynamic<rt::Ref<BkTween>>(arg(a, 0));
        // Null is refused with the same error as a link to itself. The check compares addresses,
        // so it has to come after the conversion to a tween reference.
        if (!next || next.get() == &t) throw rt::Error("a tween is chained to another tween");
        return rt::Dynamic(rt::refOf(t.addChainedTween(next)));
      })
      .method("setVarsOnEnd", [](T& t, rt::Args) { t.setVarsOnEnd(); return none(); })
      .method("processTweenChain", [](T& t, rt::Args) { t.processTweenChain(); return none(); })
      .method("doNextTween", [](T& t, rt::Args a) {
        t.doNextTween(rt::fromDynamic<rt::Ref<BkTween>>(arg(a, 0)));
        return none();
      })
      .method("setChain", [](T& t, rt::Args a) {
        t.setChain(rt::fromDynamic<std::vector<rt::Ref<BkTween>>>(arg(a, 0)));
        return none();
      })
      // (object, field): whether this tween changes the object (that field of it, when given).
      .method("isTweenOf", [](T& t, rt::Args a) {
        // Tweens are matched by object address, so an argument that is not an instance becomes a
        // null pointer instead of an error. The pointer is borrowed for the length of the call.
        const rt::Object* object = arg(a, 0).isInstance() ? arg(a, 0).asInstance().get() : nullptr;
        const std::string field = arg(a, 1).isString() ? arg(a, 1).asString() : std::string();
        return rt::Dynamic(t.isTweenOf(object, field));
      })
      .staticMethod("resolveTweenOptions",
                    [](rt::Args a) { return optionsRecord(BkTween::resolveTweenOptions(TweenOptions::from(arg(a, 0)))); })
      .staticMethod("linearMotion", &globalFactory<&linearMotionBy<GlobalFactories>>)
      .staticMethod("quadMotion", &globalFactory<&quadMotionBy<GlobalFactories>>)
      .staticMethod("cubicMotion", &globalFactory<&cubicMotionBy<GlobalFactories>>)
      .staticMethod("circularMotion", &globalFactory<&circularMotionBy<GlobalFactories>>)
      .staticMethod("linearPath", &globalFactory<&linearPathBy<GlobalFactories>>)
      .staticMethod("quadPath", &globalFactory<&quadPathBy<GlobalFactories>>)
      .method("start", [](T& t, rt::Args) { return rt::Dynamic(rt::refOf(t.start())); })
      .method("cancel", [](T& t, rt::Args) { t.cancel(); return none(); })
      .method("cancelChain", [](T& t, rt::Args) { t.cancelChain(); return none(); })
      .method("restart", [](T& t, rt::Args) { t.restart(); return none(); })
      .method("destroy", [](T& t, rt::Args) { t.destroy(); return none(); })
      .method("update", [](T& t, rt::Args a) { t.update(number(a, 0, 0)); return none(); })
      .method("then", [](T& t, rt::Args a) {
        // The tween returned by then is wrapped as a reference, so calls can be strung together by
        // name as they are in C++.
        return rt::Dynamic(rt::refOf(t.then(rt::fromDynamic<rt::Ref<BkTween>>(arg(a, 0)))));
      })
      .method("wait", [](T& t, rt::Args a) { return rt::Dynamic(rt::refOf(t.wait(number(a, 0, 0)))); })
      .method("setDelays", [](T& t, rt::Args a) {
        // A delay that is left out is passed as 0, so naming only the first also sets the loop
        // delay to 0.
        return rt::Dynamic(rt::refOf(t.setDelays(number(a, 0, 0), number(a, 1, 0))));
      })
      .staticAccessor<&tweenManagerValue>("globalManager")
      .staticAccessor<&persistType>("PERSIST")
      .staticAccessor<&loopingType>("LOOPING")
      .staticAccessor<&pingPongType>("PINGPONG")
      .staticAccessor<&oneShotType>("ONESHOT")
      .staticAccessor<&backwardType>("BACKWARD")
      .staticMethod("tween", &globalFactory<&tweenBy<GlobalFactories>>)
      .staticMethod("num", &globalFactory<&numBy<GlobalFactories>>)
      .staticMethod("angle", &globalFactory<&angleBy<GlobalFactories>>)
      .staticMethod("color", &globalFactory<&colorBy<GlobalFactories>>)
      .method<&T::finish>("finish")
      .method<&T::onEnd>("onEnd")
      // Set when the tween is made: its manager lists it.
      .accessor("manager", [](rt::Object& o) {
        // The manager may be absent, and null is returned in that case. Only a getter is given.
        BkTweenManager* manager = static_cast<T&>(o).manager.get();
        return manager ? rt::Dynamic(rt::refOf(manager)) : none();
      })
      .staticMethod("cancelTweensOf", [](rt::Args a) {
        // The optional has to stay in a local: the pointer passed on refers to the vector inside
        // it.
        auto fieldPaths = paths(arg(a, 1));
        BkTween::cancelTweensOf(arg(a, 0), fieldPaths ? &*fieldPaths : nullptr);
        return none();
      })
      .staticMethod("completeTweensOf", [](rt::Args a) {
        auto fieldPaths = paths(arg(a, 1));
        BkTween::completeTweensOf(arg(a, 0), fieldPaths ? &*fieldPaths : nullptr);
        return none();
      });
  // BkTween is named as the base, so its registration above has to come first. The chain gives no
  // factory of its own, unlike the one for BkTween.
  rt::ClassBuilder<VarTween, BkTween>("brindlekit.tweens.misc.VarTween")
      .field<&VarTween::_object>("_object")
      // The values the tween was made with; its property list is worked out
      // from them once, so both are read-only.
      .readOnlyField<&VarTween::_properties>("_properties")
      .accessor("_propertyInfos", [](rt::Object& o) {
        // A new array of new records is built on each read. Changing a record or the array
        // therefore does not touch the tween's own list, though the object entry still refers to
        // the real target.
        auto array = rt::make<rt::DynamicArray>();
        for (const PropertyInfo& info : static_cast<VarTween&>(o)._propertyInfos) {
          auto record = rt::make<rt::AnonObject>();
          record->set("object", info.object);
          record->set("field", rt::Dynamic(info.field));
          record->set("startValue", rt::Dynamic(info.startValue));
          record->set("range", rt::Dynamic(info.range));
          array->push(rt::Dynamic(record));
        }
        return rt::Dynamic(array);
      })
      .method("tween", [](VarTween& t, rt::Args a) {
        // Object and values pass through as dynamic values, since the tween works on fields by
        // name; only the duration is converted, with 1 as the fallback.
        return rt::Dynamic(rt::refOf(t.tween(arg(a, 0), arg(a, 1), number(a, 2, 1))));
      })
      .method<&VarTween::initializeVars>("initializeVars")
      .method<&VarTween::setStartValues>("setStartValues");
  rt::ClassBuilder<NumTween, BkTween>("brindlekit.tweens.misc.NumTween")
      .field<&NumTween::value>("value")
      .field<&NumTween::_tweenFunction>("_tweenFunction")
      .field<&NumTween::_start>("_start")
      .field<&NumTween::_range>("_range")
      .method("tween", [](NumTween& t, rt::Args a) {
        // There are no options here, because the tween already exists, so the function is in slot
        // 3 instead of slot 4 as in numBy.
        return rt::Dynamic(rt::refOf(t.tween(number(a, 0, 0), number(a, 1, 0), number(a, 2, 1),
                                             rt::fromDynamic<NumTweenFunction>(arg(a, 3)))));
      });
  rt::ClassBuilder<AngleTween, BkTween>("brindlekit.tweens.misc.AngleTween")
      .field<&AngleTween::angle>("angle")
      .field<&AngleTween::sprite>("sprite")
      .field<&AngleTween::_start>("_start")
      .field<&AngleTween::_range>("_range")
      .method("tween", [](AngleTween& t, rt::Args a) {
        // The sprite is in slot 3, last, following AngleTween's own method; the angle factory
        // takes it in slot 0.
        return rt::Dynamic(rt::refOf(t.tween(number(a, 0, 0), number(a, 1, 0), number(a, 2, 1), spriteArg(a, 3))));
      });
  rt::ClassBuilder<Motion, BkTween>("brindlekit.tweens.motion.Motion")
      .field<&Motion::x>("x")
      .field<&Motion::y>("y");
}

// Names BkBasic as the base, so that class must be registered before this runs. The factory
// entries use the same templates as the statics on BkTween, with the manager itself as On, so both
// take the same slots and defaults.
void registerTweenManager() {
  using M = BkTweenManager;
  rt::ClassBuilder<M, BkBasic>("brindlekit.tweens.BkTweenManager")
      .method("clear", [](M& m, rt::Args) { m.clear(); return none(); })
      .method("completeAll", [](M& m, rt::Args) { m.completeAll(); return none(); })
      .method("tween", [](M& m, rt::Args a) { return tweenBy(m, a); })
      .method("num", [](M& m, rt::Args a) { return numBy(m, a); })
      .method("angle", [](M& m, rt::Args a) { return angleBy(m, a); })
      .method("color", [](M& m, rt::Args a) { return colorBy(m, a); })
      .method("add", [](M& m, rt::Args a) {
        auto tween = rt::fromDynamic<rt::Ref<BkTween>>(arg(a, 0));
        // The C++ add ignores null without a word; by name it is an error, so a wrong argument
        // shows up at the call. The start flag falls back to false, as in C++.
        if (!tween) throw rt::Error("add takes a tween");
        return rt::Dynamic(m.add(tween, flagOr(a, 1, false)));
      })
      .method("remove", [](M& m, rt::Args a) {
        // Destroying is the default here as well. A null tween makes remove return null, which is
        // handed back as null.
        BkTween* removed = m.remove(rt::fromDynamic<BkTween*>(arg(a, 0)), flagOr(a, 1, true));
        return removed ? rt::Dynamic(rt::refOf(removed)) : none();
      })
      .method("forEach", [](M& m, rt::Args a) {
        const rt::Dynamic& function = arg(a, 0);
        // Anything that is not a function makes the call do nothing, without an error.
        if (!function.isFunction()) return none();
        // The lambda borrows the function by reference, which works because forEach has finished
        // with it when it returns. What the function returns is ignored, so it cannot stop the
        // walk.
        m.forEach([&](BkTween* tween) { function.asFunction()->call({rt::Dynamic(rt::refOf(tween))}); });
        return none();
      })
      .method("completeTweensOf", [](M& m, rt::Args a) {
        // A null object is not caught here; the manager throws for it, whether or not it holds
        // tweens.
        auto fieldPaths = paths(arg(a, 1));
        m.completeTweensOf(arg(a, 0), fieldPaths ? &*fieldPaths : nullptr);
        return none();
      })
      .method("cancelTweensOf", [](M& m, rt::Args a) {
        auto fieldPaths = paths(arg(a, 1));
        m.cancelTweensOf(arg(a, 0), fieldPaths ? &*fieldPaths : nullptr);
        return none();
      })
      // The manager's list: it updates and removes tweens as they run, so it is read-only.
      .readOnlyField<&M::_tweens>("_tweens")
      .method("forEachTweensOf", [](M& m, rt::Args a) {
        auto fieldPaths = paths(arg(a, 1));
        const rt::Dynamic& function = arg(a, 2);
        // The function is checked before the manager is called, so without one even a null object
        // passes quietly and no error is thrown.
        if (!function.isFunction()) return none();
        m.forEachTweensOf(arg(a, 0), fieldPaths ? &*fieldPaths : nullptr,
                          [&](BkTween* tween) { function.asFunction()->call({rt::Dynamic(rt::refOf(tween))}); });
        return none();
      })
      .method("linearMotion", [](M& m, rt::Args a) { return linearMotionBy(m, a); })
      .method("quadMotion", [](M& m, rt::Args a) { return quadMotionBy(m, a); })
      .method("cubicMotion", [](M& m, rt::Args a) { return cubicMotionBy(m, a); })
      .method("circularMotion", [](M& m, rt::Args a) { return circularMotionBy(m, a); })
      .method("linearPath", [](M& m, rt::Args a) { return linearPathBy(m, a); })
      .method("quadPath", [](M& m, rt::Args a) { return quadPathBy(m, a); });
}

// Registers the timer and then its manager. The counters and flags are bound as fields, while the
// time and loop figures derived from them come from getters and have no setter.
void registerTimers() {
  using T = BkTimer;
  rt::ClassBuilder<T>("brindlekit.util.BkTimer")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // The only argument is the manager, which reaches the conversion as null when left out.
        return rt::make<T>(rt::fromDynamic<BkTimerManager*>(arg(a, 0)));
      })
      .field<&T::time>("time")
      .field<&T::loops>("loops")
      .field<&T::active>("active")
      .field<&T::finished>("finished")
      .field<&T::onComplete>("onComplete")
      .field<&T::_timeCounter>("_timeCounter")
      .field<&T::_loopsCounter>("_loopsCounter")
      .field<&T::_inManager>("_inManager")
      .accessor<&T::get_timeLeft>("timeLeft")
      .accessor<&T::get_elapsedTime>("elapsedTime")
      .accessor<&T::get_loopsLeft>("loopsLeft")
      .accessor<&T::get_elapsedLoops>("elapsedLoops")
      .accessor<&T::get_progress>("progress")
      .method("start", [](T& t, rt::Args a) {
        // Time and loop count both fall back to 1, so a start without arguments asks for one run
        // of length 1. The count arrives as a double and the cast cuts off the fraction: 2.9
        // becomes 2. It has to fit in 32 bits.
        return rt::Dynamic(rt::refOf(t.start(number(a, 0, 1), rt::fromDynamic<BkTimerCallback>(arg(a, 1)),
                                             static_cast<int32_t>(number(a, 2, 1)))));
      })
      .method("reset", [](T& t, rt::Args a) { return rt::Dynamic(rt::refOf(t.reset(number(a, 0, -1)))); })
      .method("cancel", [](T& t, rt::Args) { t.cancel(); return none(); })
      .method("destroy", [](T& t, rt::Args) { t.destroy(); return none(); })
      .method("onLoopFinished", [](T& t, rt::Args) { t.onLoopFinished(); return none(); })
      .method<&T::update>("update")
      // Set when the timer starts: a manager swapped in by name would count a
      // timer the first one still holds.
      .accessor("manager", [](rt::Object& o) {
        // As with a tween's manager, null is returned when there is none.
        BkTimerManager* manager = static_cast<T&>(o).manager.get();
        return manager ? rt::Dynamic(rt::refOf(manager)) : none();
      })
      .staticAccessor<&timerManagerValue>("globalManager");
  using M = BkTimerManager;
  rt::ClassBuilder<M, BkBasic>("brindlekit.util.BkTimerManager")
      .method("clear", [](M& m, rt::Args) { m.clear(); return none(); })
      .method("completeAll", [](M& m, rt::Args) { m.completeAll(); return none(); });
}

// Keeps a name or path that was not set apart from one that was: the first is null, the second a
// string.
rt::Dynamic optionalText(const std::optional<std::string>& text) { return text ? rt::Dynamic(*text) : none(); }

// A save is made without arguments and tied to its store later through bind, which is why name and
// path can be null and are offered for reading only.
void registerSave() {
  using S = BkSave;
  rt::ClassBuilder<S>("brindlekit.util.BkSave")
      .constructor<>()
      .field<&S::data>("data")
      .field<&S::_closeRequested>("_closeRequested")
      // What the save is bound to: `bind` sets both with the store object.
      .accessor("name", [](rt::Object& o) { return optionalText(static_cast<S&>(o).name); })
      .accessor("path", [](rt::Object& o) { return optionalText(static_cast<S&>(o).path); })
      .method("bind", [](S& s, rt::Args a) {
        std::optional<std::string> path;
        // The path stays unset unless a string is given, so null is not turned into text. The name
        // goes through toString and may be any value.
        if (arg(a, 1).isString()) path = arg(a, 1).asString();
        return rt::Dynamic(s.bind(arg(a, 0).toString(), path));
      })
      .method("flush", [](S& s, rt::Args a) {
        // The first parameter of flush is fixed at 0 and slot 0 is not read. The callback is in
        // slot 1, so a caller by name has to fill slot 0 to pass one; close works the same way.
        return rt::Dynamic(s.flush(0, rt::fromDynamic<BkSave::CompletionFunction>(arg(a, 1))));
      })
      .method("close", [](S& s, rt::Args a) {
        return rt::Dynamic(s.close(0, rt::fromDynamic<BkSave::CompletionFunction>(arg(a, 1))));
      })
      .method("erase", [](S& s, rt::Args) { return rt::Dynamic(s.erase()); })
      .method("destroy", [](S& s, rt::Args) { s.destroy(); return none(); })
      .method("checkBinding", [](S& s, rt::Args) { return rt::Dynamic(s.checkBinding()); })
      .field<&S::_sharedObject>("_sharedObject")
      .field<&S::_onComplete>("_onComplete")
      // (status): 0 success, 1 pending, 2 error; whether the write succeeded.
      .method("onDone", [](S& s, rt::Args a) {
        const int32_t status = static_cast<int32_t>(number(a, 0, 0));
        // The range is checked before the cast, so onDone receives one of the three named states:
        // 1 becomes PENDING, while 5 or -1 becomes ERROR. A missing status was read as 0 above and
        // counts as success.
        return rt::Dynamic(s.onDone(status >= 0 && status <= 2 ? static_cast<BkSaveStatus>(status) : BkSaveStatus::ERROR));
      })
      .staticMethod("getLocal", [](rt::Args a) {
        // Name and path are taken only from strings; other values are not converted to text here,
        // unlike the name given to bind.
        const std::string name = arg(a, 0).isString() ? arg(a, 0).asString() : std::string();
        const std::string path = arg(a, 1).isString() ? arg(a, 1).asString() : std::string();
        return rt::Dynamic(display::SharedObject::getLocal(name, path));
      });
  // These numbers are the ones onDone accepts by name, so they have to stay equal to the values of
  // the C++ enum that it casts to.
  rt::ClassRegistry::instance()
      .addEnum("brindlekit.util.BkSaveStatus")
      .value("SUCCESS", rt::Dynamic(0))
      .value("PENDING", rt::Dynamic(1))
      .value("ERROR", rt::Dynamic(2));
}

}  // namespace

// Later calls return at once. BkTween stands for the whole set in that test, so a class added here
// is covered as long as it is registered in the same run. BkBasic comes first because both
// managers name it as their base.
void BkTweenReflection::registerClasses() {
  if (registered<BkTween>()) return;
  BkBasic::registerClass();
  registerEase();
  registerTween();
  registerTweenManager();
  registerTimers();
  registerSave();
}

}  // namespace brindlekit
