// The trail area, the skewed sprite and the chainable effects by name: their
// numeric, flag and object fields and their operations.
#include "brindlekit/addons/effects/BkSkewedSprite.h"
#include "brindlekit/addons/effects/BkTrailArea.h"
#include "brindlekit/addons/effects/chainable/BkEffectSprite.h"
#include "brindlekit/addons/effects/chainable/BkWaveEffect.h"
#include "brindlekit/math/AccessorMethods.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// Returned through the comma operator after an operation without a result, so the script reads
// null.
rt::Dynamic nothing() { return rt::Dynamic(); }

// The wave's mode and direction by name: their numbers, and nothing else.
BkWaveMode waveModeOf(const rt::Dynamic& value) {
  // Anything that is not a number becomes -1 and fails the range check below, so text and null are
  // refused the same way as 3 or -1.
  const int32_t mode = value.isNumber() ? value.toInt() : -1;
  // The limit is tied to END, so it has to stay the highest mode. Without the check the cast would
  // make a mode that BkWaveEffect::apply() matches to neither START nor END and would draw as a
  // full wave.
  if (mode < 0 || mode > static_cast<int32_t>(BkWaveMode::END)) {
    throw rt::Error("BkWaveEffect.mode: " + value.toString() + " is not a wave mode (0 ALL, 1 START, 2 END)");
  }
  return static_cast<BkWaveMode>(mode);
}
BkWaveDirection waveDirectionOf(const rt::Dynamic& value) {
  const int32_t direction = value.isNumber() ? value.toInt() : -1;
  // apply() treats whatever is not HORIZONTAL as vertical, so an unchecked 2 would silently turn
  // into a vertical wave.
  if (direction != 0 && direction != 1) {
    throw rt::Error("BkWaveEffect.direction: " + value.toString() + " is not a direction (0 HORIZONTAL, 1 VERTICAL)");
  }
  return static_cast<BkWaveDirection>(direction);
}

}  // namespace

// Writing _width or _height by name changes only the number. The bitmap is replaced by setSize()
// and the width and height setters, so a script that wants another size has to go through those.
void BkTrailArea::registerClass() {
  using T = BkTrailArea;
  if (rt::ClassRegistry::instance().classOf<T>()) return;
  rt::ClassBuilder<T, BkSprite>("brindlekit.addons.effects.BkTrailArea")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // Arguments are read by position in the constructor's order, with its defaults repeated
        // here. A width or height left out arrives as 0, which setSize() later turns into the
        // game's size.
        return rt::make<T>(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                           value<int32_t>(a, 3, 0), number(a, 4, 0.8), value<int32_t>(a, 5, 2), flag(a, 6),
                           flag(a, 7), blendModeValue(given(a, 8) ? a[8] : rt::Dynamic()));
      })
      .accessor("blendMode", [](rt::Object& o) { return blendModeName(static_cast<T&>(o).blendMode); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<T&>(o).blendMode = blendModeValue(v); })
      .field<&T::delay>("delay")
      .field<&T::simpleRender>("simpleRender")
      .field<&T::group>("group")
      .field<&T::redMultiplier>("redMultiplier")
      .field<&T::greenMultiplier>("greenMultiplier")
      .field<&T::blueMultiplier>("blueMultiplier")
      .field<&T::alphaMultiplier>("alphaMultiplier")
      .field<&T::redOffset>("redOffset")
      .field<&T::greenOffset>("greenOffset")
      .field<&T::blueOffset>("blueOffset")
      .field<&T::alphaOffset>("alphaOffset")
      .field<&T::_counter>("_counter")
      .field<&T::_width>("_width")
      .field<&T::_height>("_height")
      // Sized to the area by setSize, so read-only by name.
      .readOnlyField<&T::_areaPixels>("_areaPixels")
      .method("resetTrail", [](T& t, rt::Args) { return t.resetTrail(), nothing(); })
      .method("add", [](T& t, rt::Args a) { return rt::Dynamic(t.add(object<BkSprite>(a, 0))); })
      .method("setSize", [](T& t, rt::Args a) { return t.setSize(number(a, 0), number(a, 1)), nothing(); });
  // The class name has to match the one given to the builder above.
  accessorMethodsOf<T>("brindlekit.addons.effects.BkTrailArea", {"width", "height"}, {"width", "height"});
}

// The two matrices are plain value members, so they are read and written through converting
// accessors, while skew is a reference-counted object and can be a field.
void BkSkewedSprite::registerClass() {
  using T = BkSkewedSprite;
  if (rt::ClassRegistry::instance().classOf<T>()) return;
  rt::ClassBuilder<T, BkSprite>("brindlekit.addons.effects.BkSkewedSprite")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> { return rt::make<T>(number(a, 0), number(a, 1)); })
      .field<&T::skew>("skew")
      .field<&T::matrixExposed>("matrixExposed")
      .method("updateSkewMatrix", [](T& t, rt::Args) { return t.updateSkewMatrix(), nothing(); })
      .accessor("transformMatrix", &reflection_args::readDisplayValue<&T::transformMatrix>,
                &reflection_args::writeDisplayValue<&T::transformMatrix>)
      .accessor("_skewMatrix", &reflection_args::readDisplayValue<&T::_skewMatrix>,
                &reflection_args::writeDisplayValue<&T::_skewMatrix>)
      .method("isSimpleRender", [](T& t, rt::Args a) { return rt::Dynamic(t.isSimpleRender(object<BkCamera>(a, 0).get())); })
      .method("drawComplex", [](T& t, rt::Args a) {
        // Without a camera the draw is skipped and null is still returned. isSimpleRender differs:
        // it hands a null camera on to the sprite.
        if (auto camera = object<BkCamera>(a, 0)) t.drawComplex(camera.get());
        return nothing();
      });
}

// Entries of the chain are registered as general objects and are not checked here;
// BkEffectSprite::effectOf() sorts out, at each update and draw, which of them are effects.
void BkEffectSprite::registerClass() {
  using T = BkEffectSprite;
  if (rt::ClassRegistry::instance().classOf<T>()) return;
  rt::ClassBuilder<T, BkSprite>("brindlekit.addons.effects.chainable.BkEffectSprite")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // With no second argument the chain stays empty and the sprite shows its target unchanged.
        Effects chain;
        if (given(a, 1)) chain = rt::fromDynamic<Effects>(a[1]);
        // A missing target is accepted, unlike in BkTrail's factory, because update() and draw()
        // test for a null target.
        return rt::make<T>(object<BkSprite>(a, 0), std::move(chain));
      })
      .field<&T::effectsEnabled>("effectsEnabled")
      .field<&T::target>("target")
      .field<&T::updateTargetAnimation>("updateTargetAnimation")
      .field<&T::effects>("effects")
      .field<&T::_effectOffset>("_effectOffset");
}

// Mode and direction go through the checking functions above, both at creation and on later
// writes. interlaceOffset goes through its setter, so a script writing 1.5 stores 1. _time is an
// open field, which lets a script read the wave's phase or move it to a chosen point.
void BkWaveEffect::registerClass() {
  using T = BkWaveEffect;
  if (rt::ClassRegistry::instance().classOf<T>()) return;
  rt::ClassBuilder<T>("brindlekit.addons.effects.chainable.BkWaveEffect")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // An absent mode or direction is replaced by 0 before the check, since a null would count
        // as -1 there and throw.
        return rt::make<T>(waveModeOf(given(a, 0) ? a[0] : rt::Dynamic(0)), value<int32_t>(a, 1, 10),
                           number(a, 2, 0.5), number(a, 3, 3), value<int32_t>(a, 4, 5),
                           waveDirectionOf(given(a, 5) ? a[5] : rt::Dynamic(0)), number(a, 6, 0));
      })
      .accessor("mode", [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<T&>(o).mode)); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<T&>(o).mode = waveModeOf(v); })
      .accessor("direction",
                [](rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<T&>(o).direction)); },
                [](rt::Object& o, const rt::Dynamic& v) { static_cast<T&>(o).direction = waveDirectionOf(v); })
      .accessor("_flashPoint", &readDisplayValue<&T::_flashPoint>, &writeDisplayValue<&T::_flashPoint>)
      .accessor("_flashRect", &readDisplayValue<&T::_flashRect>, &writeDisplayValue<&T::_flashRect>)
      .field<&T::active>("active")
      .field<&T::offset>("offset")
      .field<&T::speed>("speed")
      .field<&T::center>("center")
      .field<&T::wavelength>("wavelength")
      .field<&T::strength>("strength")
      .property<&T::interlaceOffset, &T::set_interlaceOffset>("interlaceOffset")
      // Grown by the effect as it draws, so read-only by name.
      .readOnlyField<&T::_pixels>("_pixels")
      .field<&T::_time>("_time")
      .method("update", [](T& t, rt::Args a) { return t.update(number(a, 0)), nothing(); })
      .method("calculateOffset", [](T& t, rt::Args a) { return rt::Dynamic(t.calculateOffset(number(a, 0))); })
      .method("destroy", [](T& t, rt::Args) { return t.destroy(), nothing(); });
}

}  // namespace brindlekit
