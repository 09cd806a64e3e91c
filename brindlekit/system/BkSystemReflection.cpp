// The version record and the splash reached by name: the debugger and
// scripts read the version's numbers and the splash's parts this way.
#include "brindlekit/system/BkSystemReflection.h"

#include "brindlekit/graphics/BkBitmapClassByName.h"

#include "brindlekit/BkGame.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/graphics/GraphicReflectionArgs.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkSplash.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/BitmapData.h"
#include "display/media/Sound.h"
#include "brindlekit/system/BkVersion.h"
#include "display/Graphics.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/tweens/BkTween.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

rt::Dynamic none() { return rt::Dynamic(); }

void registerVersion() {
  using V = BkVersion;
  rt::ClassBuilder<V>("brindlekit.system.BkVersion")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        return rt::make<V>(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0));
      })
      .field<&V::major>("major")
      .field<&V::minor>("minor")
      .field<&V::patch>("patch")
      .staticField<&V::sha>("sha")
      .method("toString", [](V& v, rt::Args) { return rt::Dynamic(v.toString()); });
}

// The drawing operation of each logo part, in the order of `_functions`.
constexpr const char* kPartNames[] = {"drawUmber", "drawBrown", "drawAmber", "drawOchre", "drawCream"};

rt::Dynamic graphicsOf(rt::Object& o) {
  auto& splash = static_cast<BkSplash&>(o);
  return splash._sprite ? rt::Dynamic(splash._sprite->graphics()) : rt::Dynamic();
}

// The five drawing operations as function values bound to the splash, once
// create has set the parts up; null before.
rt::Dynamic functionsOf(rt::Object& o) {
  auto& splash = static_cast<BkSplash&>(o);
  if (splash._times.empty()) return rt::Dynamic();
  std::vector<rt::Dynamic> functions;
  const rt::Dynamic self(rt::refOf(&splash));
  for (const char* name : kPartNames) functions.push_back(rt::Reflect::getProperty(self, name));
  return rt::toDynamic(functions);
}

template <std::vector<double> BkSplash::*F>
rt::Dynamic listOf(rt::Object& o) {
  auto& list = static_cast<BkSplash&>(o).*F;
  return list.empty() ? rt::Dynamic() : rt::toDynamic(list);
}
rt::Dynamic colorsOf(rt::Object& o) {
  auto& colors = static_cast<BkSplash&>(o)._colors;
  return colors.empty() ? rt::Dynamic() : rt::toDynamic(colors);
}

// The state the splash hands over to: a class (made with no arguments) or a
// function that makes the state; reads back as a function that makes it.
rt::Dynamic nextStateValue() { return rt::toDynamic(BkGame::splashNextState); }
void setNextState(const rt::Dynamic& value) {
  if (value.isClass()) {
    const rt::ClassInfo* info = value.asClass();
    BkGame::splashNextState = [info] { return rt::dynamicCast<BkState>(info->create({})); };
    return;
  }
  BkGame::splashNextState = rt::fromDynamic<BkGame::StateFactory>(value);
}

void registerSplash() {
  using S = BkSplash;
  auto builder = rt::ClassBuilder<S, BkState>("brindlekit.system.BkSplash");
  builder.factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<S>(value<int32_t>(a, 0, 0)); })
      .field<&S::_sprite>("_sprite")
      .accessor("_gfx", &graphicsOf)
      .field<&S::_text>("_text")
      .accessor("_times", &listOf<&S::_times>)
      .accessor("_colors", &colorsOf)
      .accessor("_functions", &functionsOf)
      .field<&S::_curPart>("_curPart")
      .field<&S::_cachedBgColor>("_cachedBgColor")
      .field<&S::_cachedTimestep>("_cachedTimestep")
      .field<&S::_cachedAutoPause>("_cachedAutoPause")
      .staticAccessor<&nextStateValue, &setNextState>("nextState")
      .staticField<&S::muted>("muted")
      .method("create", [](S& s, rt::Args) { return s.create(), none(); })
      .method("destroy", [](S& s, rt::Args) { return s.destroy(), none(); })
      .method("onResize", [](S& s, rt::Args a) {
        s.onResize(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0));
        return none();
      })
      .method("timerCallback", [](S& s, rt::Args a) { return s.timerCallback(object<BkTimer>(a, 0).get()), none(); })
      .method("onComplete", [](S& s, rt::Args a) { return s.onComplete(object<BkTween>(a, 0).get()), none(); });
  for (int32_t part = 0; part < 5; ++part) {
    builder.method(kPartNames[part], [part](S& s, rt::Args) { return s.drawPart(part), none(); });
  }
}

// The built-in assets' functions by name; the class has no instances.
class BkAssetsClass : public rt::Object {};

rt::Dynamic fontDefault() { return rt::Dynamic(BkAssets::FONT_DEFAULT); }
rt::Dynamic fontDebugger() { return rt::Dynamic(BkAssets::FONT_DEBUGGER); }

void registerAssets() {
  rt::ClassBuilder<BkAssetsClass>("brindlekit.system.BkAssets")
      // The fonts are registered under these names at start-up; a new name
      // would name a family nobody registered.
      .staticAccessor<&fontDefault>("FONT_DEFAULT")
      .staticAccessor<&fontDebugger>("FONT_DEBUGGER")
      .staticMethod("getBitmapFromClass",
                    [](rt::Args a) {
                      return rt::Dynamic(BkAssets::getBitmapFromClass(BkBitmapClassByName::of(given(a, 0) ? a[0] : none())));
                    })
      .staticMethod("getBitmapData",
                    [](rt::Args a) { return rt::Dynamic(BkAssets::getBitmapData(value<std::string>(a, 0, ""))); })
      // A graphic source by name: an asset id, a cached graphic or a bitmap.
      .staticMethod("resolveBitmapData",
                    [](rt::Args a) { return rt::Dynamic(BkAssets::resolveBitmapData(graphicSource(a, 0))); })
      .staticMethod("resolveKey",
                    [](rt::Args a) {
                      const auto key = BkAssets::resolveKey(graphicSource(a, 0), optionalText(a, 1));
                      return key ? rt::Dynamic(*key) : none();
                    })
      .staticMethod("getSound",
                    [](rt::Args a) { return rt::Dynamic(SoundFrontEnd::cache(value<std::string>(a, 0, ""))); })
      .staticMethod("getVirtualInputFrames", [](rt::Args) { return rt::Dynamic(BkAssets::getVirtualInputFrames()); })
      .staticMethod("drawLogo", [](rt::Args a) {
        if (auto graphics = object<display::Graphics>(a, 0)) BkAssets::drawLogo(*graphics);
        return none();
      });
}

}  // namespace

void BkSystemReflection::registerClasses() {
  if (rt::ClassRegistry::instance().classOf<BkVersion>()) return;
  registerVersion();
  registerSplash();
  registerAssets();
}

}  // namespace brindlekit
