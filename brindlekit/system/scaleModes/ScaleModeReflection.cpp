// The scale modes by name. A property write of an alignment runs its setter,
// which moves the game at once; a plain field write only stores it.
#include "brindlekit/system/scaleModes/ScaleModeReflection.h"

#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "brindlekit/system/scaleModes/RatioScaleMode.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// A default Dynamic is the answer of by-name calls whose method returns nothing.
rt::Dynamic none() { return rt::Dynamic(); }

// A size method by name: width and height, missing ones 0.
template <void (BaseScaleMode::*M)(int32_t, int32_t)>
rt::Dynamic sized(BaseScaleMode& mode, rt::Args a) {
  (mode.*M)(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0));
  return none();
}

// The method is a template argument, so each use becomes a function of its own whose address can
// be registered. Call arguments are ignored.
template <void (BaseScaleMode::*M)()>
rt::Dynamic plain(BaseScaleMode& mode, rt::Args) {
  (mode.*M)();
  return none();
}

void registerBase() {
  using B = BaseScaleMode;
  // The size methods are bound through member pointers, which still dispatch virtually: calling
  // updateGameSize by name on a RatioScaleMode runs the ratio fit, not the stretch.
  rt::ClassBuilder<B>("brindlekit.system.scaleModes.BaseScaleMode")
      .constructor<>()
      .field<&B::deviceSize>("deviceSize")
      .field<&B::gameSize>("gameSize")
      .field<&B::scale>("scale")
      .field<&B::offset>("offset")
      .property<&B::horizontalAlign, &B::set_horizontalAlign>("horizontalAlign")
      .property<&B::verticalAlign, &B::set_verticalAlign>("verticalAlign")
      .method("onMeasure", &sized<&B::onMeasure>)
      .method("updateGameSize", &sized<&B::updateGameSize>)
      .method("updateDeviceSize", &sized<&B::updateDeviceSize>)
      .method("updateScaleOffset", &plain<&B::updateScaleOffset>)
      .method("updateOffsetX", &plain<&B::updateOffsetX>)
      .method("updateOffsetY", &plain<&B::updateOffsetY>)
      .method("updateGamePosition", &plain<&B::updateGamePosition>)
      .method("set_horizontalAlign",
              [](B& b, rt::Args a) {
                // A call without an argument centres the game, matching the field's initial value.
                // The setter's result is handed back to the caller.
                return rt::toDynamic(b.set_horizontalAlign(value(a, 0, BkHorizontalAlign::CENTER)));
              })
      .method("set_verticalAlign", [](B& b, rt::Args a) {
        return rt::toDynamic(b.set_verticalAlign(value(a, 0, BkVerticalAlign::CENTER)));
      });
}

void registerRatio() {
  using R = RatioScaleMode;
  // Names BaseScaleMode as the base and lists only what the ratio mode adds. A factory is used so
  // that the first call argument reaches the constructor as fillScreen.
  rt::ClassBuilder<R, BaseScaleMode>("brindlekit.system.scaleModes.RatioScaleMode")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<R>(flag(a, 0)); })
      .field<&R::fillScreen>("fillScreen");
}

}  // namespace

void ScaleModeReflection::registerClasses() {
  // The base class stands for both: the two are registered together below, so finding it means
  // there is nothing left to do. The base goes first because the ratio mode refers to it.
  if (rt::ClassRegistry::instance().classOf<BaseScaleMode>()) return;
  registerBase();
  registerRatio();
}

}  // namespace brindlekit
