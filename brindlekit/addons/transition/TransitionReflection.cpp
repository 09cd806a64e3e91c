// The transitions by name: layouts and scripts build descriptions and read
// and change them (the tile description and the tween options as records),
// and the debugger looks into running effects.
#include "brindlekit/addons/transition/TransitionReflection.h"

#include "brindlekit/addons/transition/BkTransitionSprite.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/addons/transition/Transition.h"
#include "brindlekit/addons/transition/TransitionData.h"
#include "brindlekit/addons/transition/TransitionEffect.h"
#include "brindlekit/addons/transition/TransitionFade.h"
#include "brindlekit/addons/transition/TransitionTiles.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/util/BkTimer.h"
#include "display/BitmapData.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// The null result of methods that return nothing. The lambdas below write "call, none()": the
// comma operator runs the call first and then yields this null.
rt::Dynamic none() { return rt::Dynamic(); }

// An empty optional becomes null, while a present zero stays a zero, so a script can tell "not
// set" from 0.
template <class T>
rt::Dynamic optionalValue(const std::optional<T>& v) {
  return v ? rt::toDynamic(*v) : rt::Dynamic();
}

// The reverse of optionalValue for integers: null gives an empty optional and 0 is kept. The
// difference matters for a frame rate, where an explicit 0 makes the description unplayable.
std::optional<int32_t> optionalInt(const rt::Dynamic& record, const char* key) {
  const rt::Dynamic v = rt::Reflect::field(record, key);
  return v.isNull() ? std::nullopt : std::optional<int32_t>(rt::fromDynamic<int32_t>(v));
}

// The tile description as a record with the keys asset, width, height and
// frameRate (absent ones null); a record written back replaces it.
rt::Dynamic tileDataValue(const std::shared_ptr<TransitionTileData>& tile) {
  if (!tile) return rt::Dynamic();
  // Each read builds a new record. Changing a key in it leaves the description as it was until the
  // record is assigned back to tileData.
  auto record = rt::make<rt::AnonObject>();
  record->set("asset", graphicSourceValue(tile->asset));
  record->set("width", optionalValue(tile->width));
  record->set("height", optionalValue(tile->height));
  record->set("frameRate", optionalValue(tile->frameRate));
  return rt::Dynamic(record);
}
// Makes a new tile description for each record instead of changing the present one, so another
// holder of the old one sees no change. Null removes the tile description.
std::shared_ptr<TransitionTileData> tileDataFrom(const rt::Dynamic& record) {
  if (record.isNull()) return nullptr;
  auto tile = std::make_shared<TransitionTileData>();
  // graphicSource reads from an argument list by index, so the single field is wrapped in a list
  // of one and read at index 0.
  const std::vector<rt::Dynamic> asset{rt::Reflect::field(record, "asset")};
  tile->asset = graphicSource(asset, 0);
  tile->width = optionalInt(record, "width");
  tile->height = optionalInt(record, "height");
  tile->frameRate = optionalInt(record, "frameRate");
  return tile;
}

// The tween options as a record: always the key onComplete, the others
// only when set.
rt::Dynamic tweenOptionsValue(const std::shared_ptr<TweenOptions>& options) {
  if (!options) return rt::Dynamic();
  // A new record as well: a script that changes a key must assign the record back to tweenOptions
  // for the change to count.
  auto record = rt::make<rt::AnonObject>();
  record->set("onComplete", rt::toDynamic(options->onComplete));
  // From here on the tests ask whether a value is present, not whether it is non-zero, so a
  // startDelay of 0 that was set still appears in the record.
  if (options->type) record->set("type", rt::Dynamic(*options->type));
  if (options->onStart) record->set("onStart", rt::toDynamic(options->onStart));
  if (options->onUpdate) record->set("onUpdate", rt::toDynamic(options->onUpdate));
  if (options->ease) record->set("ease", rt::toDynamic(options->ease));
  if (options->startDelay) record->set("startDelay", rt::Dynamic(*options->startDelay));
  if (options->loopDelay) record->set("loopDelay", rt::Dynamic(*options->loopDelay));
  return rt::Dynamic(record);
}

// The casts in these four accessors are unchecked. They rely on being registered for
// TransitionData alone, in registerData.
rt::Dynamic tileDataOf(rt::Object& o) { return tileDataValue(static_cast<TransitionData&>(o).tileData); }
void setTileDataOf(rt::Object& o, const rt::Dynamic& v) { static_cast<TransitionData&>(o).tileData = tileDataFrom(v); }
rt::Dynamic tweenOptionsOf(rt::Object& o) { return tweenOptionsValue(static_cast<TransitionData&>(o).tweenOptions); }
// Null leaves the description without options, and Transition::isPlayable then refuses it as a
// fade. TransitionFade::start sets its own onComplete on the record in place at that time,
// replacing one written here earlier.
void setTweenOptionsOf(rt::Object& o, const rt::Dynamic& v) {
  static_cast<TransitionData&>(o).tweenOptions =
      v.isNull() ? nullptr : std::make_shared<TweenOptions>(TweenOptions::from(v));
}

// The description is argument 0 for the effect factories, the Transition factory and createEffect
// alike.
rt::Ref<TransitionData> dataArg(rt::Args a) { return object<TransitionData>(a, 0); }

// tileData and tweenOptions pass through the converting accessors above, because scripts see them
// as plain records; the other fields are bound straight to their members.
void registerData() {
  using D = TransitionData;
  rt::ClassBuilder<D>("brindlekit.addons.transition.TransitionData")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Colour and duration stay empty unless given, so the constructor applies its own
        // defaults: opaque white and one second. An explicit duration of 0 is passed on as 0.
        std::optional<double> duration;
        if (given(a, 2)) duration = number(a, 2);
        std::optional<uint32_t> color;
        if (given(a, 1)) color = rt::fromDynamic<uint32_t>(a[1]);
        // A tile record given here goes through the same conversion as one assigned to tileData
        // later.
        return rt::make<D>(optionalText(a, 0), color, duration, object<BkPoint>(a, 3),
                           given(a, 4) ? tileDataFrom(a[4]) : nullptr, object<BkRect>(a, 5));
      })
      .field<&D::type>("type")
      .accessor("tileData", &tileDataOf, &setTileDataOf)
      .field<&D::color>("color")
      .field<&D::duration>("duration")
      .field<&D::direction>("direction")
      .accessor("tweenOptions", &tweenOptionsOf, &setTweenOptionsOf)
      .field<&D::region>("region")
      .method("destroy", [](D& d, rt::Args) { return d.destroy(), none(); });
}

// start, setStatus and destroy are virtual, so these lambdas run a subclass's override when called
// on a fade. Fields are written directly: setting finished by name does not run the callback.
// Calling onFinish does so at once, without the delay, and its timer argument is not used, so null
// will do.
void registerEffect() {
  using E = TransitionEffect;
  rt::ClassBuilder<E, BkTypedGroupBase>("brindlekit.addons.transition.TransitionEffect")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<E>(dataArg(a)); })
      .field<&E::finishCallback>("finishCallback")
      .field<&E::finished>("finished")
      .field<&E::_started>("_started")
      .field<&E::_endStatus>("_endStatus")
      .field<&E::_finalDelayTime>("_finalDelayTime")
      .field<&E::_data>("_data")
      .method("start", [](E& e, rt::Args a) { return e.start(value<int32_t>(a, 0, 0)), none(); })
      .method("setStatus", [](E& e, rt::Args a) { return e.setStatus(value<int32_t>(a, 0, 0)), none(); })
      .method("delayThenFinish", [](E& e, rt::Args) { return e.delayThenFinish(), none(); })
      .method("onFinish", [](E& e, rt::Args a) { return e.onFinish(object<BkTimer>(a, 0).get()), none(); })
      .method("destroy", [](E& e, rt::Args) { return e.destroy(), none(); });
}

// The tween fields show what setTweenValues computed last. Calling finishTween by name starts the
// final delay just as a completed tween would, and its tween argument is not used.
void registerFade() {
  using F = TransitionFade;
  rt::ClassBuilder<F, TransitionEffect>("brindlekit.addons.transition.TransitionFade")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<F>(dataArg(a)); })
      .field<&F::back>("back")
      .field<&F::tweenStr>("tweenStr")
      .field<&F::tweenStr2>("tweenStr2")
      .field<&F::tweenValStart>("tweenValStart")
      .field<&F::tweenValStart2>("tweenValStart2")
      .field<&F::tweenValEnd>("tweenValEnd")
      .field<&F::tweenValEnd2>("tweenValEnd2")
      .method("setTweenValues",
              [](F& f, rt::Args a) {
                // This only recomputes the property names and the start and end values. It neither
                // moves the sprite nor starts a tween, so the result can be read from the fields.
                f.setTweenValues(value<int32_t>(a, 0, 0), number(a, 1), number(a, 2));
                return none();
              })
      .method("makeSprite",
              [](F& f, rt::Args a) {
                rt::Ref<BkRect> region = object<BkRect>(a, 2);
                // With no region given, the one in the effect's own description is used.
                // makeSprite takes a reference, so if that is missing too the answer is null
                // instead of a sprite.
                if (!region) region = f._data ? f._data->region : nullptr;
                if (!region) return none();
                // The new sprite goes to the caller alone: it is not added to the group and does
                // not replace back.
                return rt::Dynamic(f.makeSprite(number(a, 0), number(a, 1), *region));
              })
      .method("getGradient", [](F& f, rt::Args) { return rt::Dynamic(f.getGradient()); })
      .method("finishTween", [](F& f, rt::Args a) { return f.finishTween(object<BkTween>(a, 0).get()), none(); });
}

void registerTiles() {
  using T = TransitionTiles;
  rt::ClassBuilder<T, TransitionEffect>("brindlekit.addons.transition.TransitionTiles")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<T>(dataArg(a)); })
      .field<&T::_grpSprites>("_grpSprites")
      .field<&T::_isCenter>("_isCenter")
      .method("update", [](T& t, rt::Args a) { return t.update(number(a, 0)), none(); });
}

void registerTile() {
  using S = BkTransitionSprite;
  rt::ClassBuilder<S, BkSprite>("brindlekit.addons.transition.BkTransitionSprite")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Arguments 4 and 5 fall back to 32, equal to kTileSize of the built-in strips, and
        // argument 6 to 40.
        return rt::make<S>(number(a, 0), number(a, 1), number(a, 2), graphicSource(a, 3), value<int32_t>(a, 4, 32),
                           value<int32_t>(a, 5, 32), value<int32_t>(a, 6, 40));
      })
      .field<&S::_delay>("_delay")
      .field<&S::_count>("_count")
      .field<&S::_starting>("_starting")
      .field<&S::_finished>("_finished")
      .field<&S::status>("status")
      .field<&S::_newStatus>("_newStatus")
      .method("start", [](S& s, rt::Args a) { return s.start(value<int32_t>(a, 0, 0)), none(); })
      .method("setStatus", [](S& s, rt::Args a) { return s.setStatus(value<int32_t>(a, 0, 0)), none(); })
      .method("startStatus", [](S& s, rt::Args a) { return s.startStatus(value<int32_t>(a, 0, 0)), none(); })
      .method("onFinishAnim",
              [](S& s, rt::Args a) { return s.onFinishAnim(value<std::string>(a, 0, "")), none(); })
      .method("onTime", [](S& s, rt::Args) { return s.onTime(), none(); })
      .method("update", [](S& s, rt::Args a) { return s.update(number(a, 0)), none(); });
}

// finishCallback is offered both as a property and as get and set methods, and both ways reach the
// same two functions. createEffect answers null for a description that cannot play.
void registerTransition() {
  using T = Transition;
  rt::ClassBuilder<T, BkSubState>("brindlekit.addons.transition.Transition")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<T>(dataArg(a)); })
      .field<&T::_effect>("_effect")
      .accessor<&T::get_finishCallback, &T::set_finishCallback>("finishCallback")
      .staticMethod("createEffect", [](rt::Args a) { return rt::Dynamic(T::createEffect(dataArg(a))); })
      .method("start", [](T& t, rt::Args a) { return t.start(value<int32_t>(a, 0, 0)), none(); })
      .method("setStatus", [](T& t, rt::Args a) { return t.setStatus(value<int32_t>(a, 0, 0)), none(); })
      .method("get_finishCallback", [](T& t, rt::Args) { return rt::toDynamic(t.get_finishCallback()); })
      .method("set_finishCallback",
              [](T& t, rt::Args a) {
                // Passing null, or nothing, clears the callback. The returned value is what the
                // effect now holds, or null if there is no effect to hold it.
                return rt::toDynamic(t.set_finishCallback(value<std::function<void()>>(a, 0, nullptr)));
              })
      .method("update", [](T& t, rt::Args a) { return t.update(number(a, 0)), none(); })
      .method("destroy", [](T& t, rt::Args) { return t.destroy(), none(); });
}

// The defaults and skip flags are static, so a script that sets them affects states of this class
// in general, not one instance. hasTransIn and hasTransOut have no setter. _onExit is not exposed
// as a field; a script hands its exit callback to transitionOut, where leaving it out means null.
void registerTransitionableState() {
  using S = BkTransitionableState;
  rt::ClassBuilder<S, BkState>("brindlekit.addons.transition.BkTransitionableState")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<S>(object<TransitionData>(a, 0), object<TransitionData>(a, 1));
      })
      .staticField<&S::defaultTransIn>("defaultTransIn")
      .staticField<&S::defaultTransOut>("defaultTransOut")
      .staticField<&S::skipNextTransIn>("skipNextTransIn")
      .staticField<&S::skipNextTransOut>("skipNextTransOut")
      .field<&S::transIn>("transIn")
      .field<&S::transOut>("transOut")
      .field<&S::transOutFinished>("transOutFinished")
      .field<&S::_exiting>("_exiting")
      .accessor<&S::get_hasTransIn>("hasTransIn")
      .accessor<&S::get_hasTransOut>("hasTransOut")
      .method("transitionIn", [](S& s, rt::Args) { return s.transitionIn(), none(); })
      .method("transitionOut",
              [](S& s, rt::Args a) { return s.transitionOut(value<std::function<void()>>(a, 0, nullptr)), none(); })
      .method("finishTransIn", [](S& s, rt::Args) { return s.finishTransIn(), none(); })
      .method("finishTransOut", [](S& s, rt::Args) { return s.finishTransOut(), none(); });
}

}  // namespace

// TransitionEffect is registered ahead of the fade and tile classes that name it as their base;
// keep a base before its subclasses when adding a class.
void TransitionReflection::registerClasses() {
  // TransitionData is registered first and stands for the whole group, so a repeated call returns
  // here without registering a class twice.
  if (rt::ClassRegistry::instance().classOf<TransitionData>()) return;
  registerData();
  registerEffect();
  registerFade();
  registerTiles();
  registerTile();
  registerTransition();
  registerTransitionableState();
}

}  // namespace brindlekit
