// The camera's members reachable by name (scripts, tweens and UI layouts
// move, zoom and shake cameras this way). Writing a property by name runs
// its setter, so a tween of "zoom" re-derives the view as set_zoom does.
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/DisplayValueMembers.h"
#include "display/Bitmap.h"
#include "runtime/ConvertOptional.h"
#include "display/BitmapData.h"
#include "display/BitmapFilter.h"
#include "display/DisplayObject.h"
#include "display/Sprite.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

// Makes the camera usable through run-time values: registerClass() publishes its constructor,
// properties, fields and methods by name, and the helpers convert between rt::Dynamic and the C++
// types. In a call by name, arg() turns a missing argument into null, a typed reader then supplies
// the default or an empty optional, and the result goes back as a dynamic value, null where there
// is none. Members with a direct conversion are bound as they are; those that need a null, a range
// check or read-only access go through accessors.
rt::Dynamic none() { return rt::Dynamic(); }
// Returns a reference, so the null that stands for a missing argument is a static that outlives
// the call. The readers below rely on this and do not check the count themselves.
const rt::Dynamic& arg(rt::Args a, size_t i) {
  static const rt::Dynamic null;
  return i < a.size() ? a[i] : null;
}
// Missing and null arguments both give the fallback. Anything else is converted, so an explicit 0
// stays 0 and does not turn into the default.
double number(rt::Args a, size_t i, double fallback) {
  return arg(a, i).isNull() ? fallback : rt::fromDynamic<double>(arg(a, i));
}
// An explicit false is kept, which matters where the fallback is true, as for the force argument
// of shake.
bool flag(rt::Args a, size_t i, bool fallback) { return arg(a, i).isNull() ? fallback : rt::fromDynamic<bool>(arg(a, i)); }
// Unlike number(), this treats a value of another type as absent. The called method then sees an
// empty optional and applies its own rule for it.
std::optional<double> optionalNumber(rt::Args a, size_t i) {
  return arg(a, i).isNumber() ? std::optional<double>(arg(a, i).toFloat()) : std::nullopt;
}
// Colours arrive as Int (negative past 0x7FFFFFFF) or Float.
uint32_t colour(rt::Args a, size_t i, uint32_t fallback) {
  // The step through int64_t is needed for negative values: converting a negative double straight
  // to uint32_t is undefined. -16777216 wraps to 0xFF000000, the same colour that 4278190080.0
  // gives.
  return arg(a, i).isNumber() ? static_cast<uint32_t>(static_cast<int64_t>(arg(a, i).toFloat())) : fallback;
}
BkCamera::Callback callback(rt::Args a, size_t i) { return rt::fromDynamic<BkCamera::Callback>(arg(a, i)); }

// Optional scroll bounds read as null while unset.
template <std::optional<double> BkCamera::*Bound>
rt::Dynamic boundValue(rt::Object& o) {
  // Bound is a template argument, so each limit gets its own plain function of the form that
  // accessor() takes.
  const std::optional<double>& value = static_cast<BkCamera&>(o).*Bound;
  return value ? rt::Dynamic(*value) : rt::Dynamic();
}
// Stores the limit only. Unlike setScrollBounds, it does not clamp the scroll at once; the new
// limit acts when updateScroll() next runs.
template <std::optional<double> BkCamera::*Bound>
void setBound(rt::Object& o, const rt::Dynamic& v) {
  auto& camera = static_cast<BkCamera&>(o);
  camera.*Bound = rt::fromDynamic<std::optional<double>>(v);
}

// A raw draw-stack link as a value; the stack is the camera's, rebuilt
// every frame, so such links are never written by name.
rt::Dynamic itemValue(BkDrawBaseItem* item) { return item ? rt::Dynamic(rt::refOf(item)) : rt::Dynamic(); }

// The axes go out as their number, the same form that setShakeAxes reads back.
rt::Dynamic shakeAxesValue(rt::Object& o) { return rt::Dynamic(static_cast<int32_t>(static_cast<BkCamera&>(o)._fxShakeAxes)); }
void setShakeAxes(rt::Object& o, const rt::Dynamic& v) {
  // Null selects both axes, as shake() does when it is given none. The range is checked before the
  // cast, so a value of 3 throws and the camera keeps its former axes.
  const int32_t axes = v.isNull() ? 2 : rt::fromDynamic<int32_t>(v);
  if (axes < 0 || axes > 2) throw rt::ConversionError(v, "an axes value (0 X, 1 Y, 2 XY)");
  static_cast<BkCamera&>(o)._fxShakeAxes = static_cast<BkAxes>(axes);
}

// Null means that no list is set; a list that is set but empty still comes back as a list.
rt::Dynamic filtersValue(rt::Object& o) {
  const auto& filters = static_cast<BkCamera&>(o)._filters;
  return filters ? rt::toDynamic(*filters) : rt::Dynamic();
}
void writeFilters(rt::Object& o, const rt::Dynamic& v) {
  auto& camera = static_cast<BkCamera&>(o);
  if (v.isNull()) {
    camera._filters.reset();
  } else {
    camera._filters = rt::fromDynamic<BkCamera::FilterList>(v);
  }
}

// The lists that objects without cameras of their own draw on.
rt::Dynamic defaultCamerasValue() {
  const BkCameraListRef& list = BkCamera::defaultCameras;
  return list ? rt::toDynamic(*list) : rt::Dynamic();
}
void setDefaultCameras(const rt::Dynamic& v) {
  // The value is converted into a new list object and passed to the setter; the current list is
  // not edited in place here.
  BkCamera::set_defaultCameras(v.isNull() ? nullptr : std::make_shared<BkCameraList>(rt::fromDynamic<BkCameraList>(v)));
}

// Gives the first free item, or null when the pool is empty. Taking and returning items both
// change the head, so the value holds only for the moment.
rt::Dynamic storageTilesHead() { return itemValue(BkCamera::_storageTilesHead.get()); }
rt::Dynamic storageTrianglesHead() { return itemValue(BkCamera::_storageTrianglesHead.get()); }
// The scratch objects every camera's draw calls share: replacing one under a
// draw would leave a batch holding another, so they are read-only.
rt::Dynamic drawVerticesValue() { return rt::Dynamic(BkCamera::drawVertices); }
rt::Dynamic trianglesSpriteValue() { return rt::Dynamic(BkCamera::trianglesSprite); }
rt::Dynamic renderPointValue() { return rt::Dynamic(BkCamera::renderPoint); }
rt::Dynamic renderRectValue() { return rt::Dynamic(BkCamera::renderRect); }

// Null while no style is set; otherwise the number that registerFollowStyle() publishes under the
// style's name.
rt::Dynamic styleValue(rt::Object& o) {
  const auto& style = static_cast<BkCamera&>(o).style;
  return style ? rt::Dynamic(static_cast<int32_t>(*style)) : rt::Dynamic();
}
void setStyle(rt::Object& o, const rt::Dynamic& v) {
  auto& camera = static_cast<BkCamera&>(o);
  // Changes the style alone and leaves the dead zone as it is. updateFollow() reads the style only
  // to single out SCREEN_BY_SCREEN, so switching among the others here does not change the
  // scrolling; follow() is what builds a matching zone.
  camera.style = rt::fromDynamic<std::optional<BkCameraFollowStyle>>(v);
}

void registerFollowStyle() {
  // The lookup lets registerClass() run repeatedly while the enum is added once. Its values are
  // plain numbers, which is the form the follow method below tests for.
  if (rt::ClassRegistry::instance().findEnum("brindlekit.BkCameraFollowStyle")) return;
  rt::ClassRegistry::instance()
      .addEnum<BkCameraFollowStyle>("brindlekit.BkCameraFollowStyle")
      .value("LOCKON", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::LOCKON)))
      .value("PLATFORMER", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::PLATFORMER)))
      .value("TOPDOWN", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::TOPDOWN)))
      .value("TOPDOWN_TIGHT", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::TOPDOWN_TIGHT)))
      .value("SCREEN_BY_SCREEN", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::SCREEN_BY_SCREEN)))
      .value("NO_DEAD_ZONE", rt::Dynamic(static_cast<int32_t>(BkCameraFollowStyle::NO_DEAD_ZONE)));
}

}  // namespace

void BkCamera::registerClass() {
  // The builder below names BkBasic as the parent class, so the parent is registered first.
  BkBasic::registerClass();
  registerFollowStyle();
  // A repeated call ends here, before the builder would add the class a second time.
  if (rt::ClassRegistry::instance().classOf<BkCamera>()) return;
  using C = BkCamera;
  rt::ClassBuilder<C, BkBasic>("brindlekit.BkCamera")
      .factory([](rt::Args a) -> rt::Ref<rt::Object> {
        // A missing argument is passed as 0. The first four lose their fraction, so 320.7 becomes
        // 320, while the fifth stays a double.
        return rt::make<C>(static_cast<int32_t>(number(a, 0, 0)), static_cast<int32_t>(number(a, 1, 0)),
                           static_cast<int32_t>(number(a, 2, 0)),
                           static_cast<int32_t>(number(a, 3, 0)), number(a, 4, 0));
      })
      .property<&C::x, &C::set_x>("x")
      .property<&C::y, &C::set_y>("y")
      .property<&C::width, &C::set_width>("width")
      .property<&C::height, &C::set_height>("height")
      .property<&C::zoom, &C::set_zoom>("zoom")
      .property<&C::alpha, &C::set_alpha>("alpha")
      .property<&C::angle, &C::set_angle>("angle")
      .property<&C::color, &C::set_color>("color")
      .property<&C::antialiasing, &C::set_antialiasing>("antialiasing")
      .property<&C::followLerp, &C::set_followLerp>("followLerp")
      .field<&C::initialZoom>("initialZoom")
      .field<&C::scaleX>("scaleX")
      .field<&C::scaleY>("scaleY")
      .field<&C::totalScaleX>("totalScaleX")
      .field<&C::totalScaleY>("totalScaleY")
      .field<&C::viewOffsetX>("viewOffsetX")
      .field<&C::viewOffsetY>("viewOffsetY")
      .field<&C::viewOffsetWidth>("viewOffsetWidth")
      .field<&C::viewOffsetHeight>("viewOffsetHeight")
      .field<&C::viewWidth>("viewWidth")
      .field<&C::viewHeight>("viewHeight")
      .field<&C::target>("target")
      .field<&C::targetOffset>("targetOffset")
      .field<&C::deadzone>("deadzone")
      .field<&C::scroll>("scroll")
      .field<&C::followLead>("followLead")
      .field<&C::bgColor>("bgColor")
      .field<&C::useBgAlphaBlending>("useBgAlphaBlending")
      .field<&C::pixelPerfectRender>("pixelPerfectRender")
      .field<&C::filtersEnabled>("filtersEnabled")
      .field<&C::flashSprite>("flashSprite")
      .field<&C::canvas>("canvas")
      // The display objects and pixels the camera is drawn with: replacing
      // one would leave the others showing, so they are read-only.
      .accessor("_scrollRect", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o)._scrollRect); })
      .accessor("buffer", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o).buffer); })
      .accessor("_flashBitmap", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o)._flashBitmap); })
      .accessor("_fill", [](rt::Object& o) { return rt::Dynamic(static_cast<C&>(o)._fill); })
      .field<&C::screen>("screen")
      .accessor("_flashRect", &reflection_args::readDisplayValue<&C::_flashRect>,
                &reflection_args::writeDisplayValue<&C::_flashRect>)
      .accessor("_flashPoint", &reflection_args::readDisplayValue<&C::_flashPoint>,
                &reflection_args::writeDisplayValue<&C::_flashPoint>)
      .accessor("_blitMatrix", &reflection_args::readDisplayValue<&C::_blitMatrix>,
                &reflection_args::writeDisplayValue<&C::_blitMatrix>)
      .field<&C::_useBlitMatrix>("_useBlitMatrix")
      .field<&C::_fxFlashColor>("_fxFlashColor")
      .field<&C::_fxFlashDuration>("_fxFlashDuration")
      .field<&C::_fxFlashComplete>("_fxFlashComplete")
      .field<&C::_fxFlashAlpha>("_fxFlashAlpha")
      .field<&C::_fxFadeColor>("_fxFadeColor")
      .field<&C::_fxFadeDuration>("_fxFadeDuration")
      .field<&C::_fxFadeIn>("_fxFadeIn")
      .field<&C::_fxFadeComplete>("_fxFadeComplete")
      .field<&C::_fxFadeCompleted>("_fxFadeCompleted")
      .field<&C::_fxFadeAlpha>("_fxFadeAlpha")
      .field<&C::_fxShakeIntensity>("_fxShakeIntensity")
      .field<&C::_fxShakeDuration>("_fxShakeDuration")
      .field<&C::_fxShakeComplete>("_fxShakeComplete")
      .accessor("_fxShakeAxes", &shakeAxesValue, &setShakeAxes)
      .accessor("_filters", &filtersValue, &writeFilters)
      .field<&C::_flashOffset>("_flashOffset")
      .field<&C::_lastTargetPosition>("_lastTargetPosition")
      .field<&C::_scrollTarget>("_scrollTarget")
      .accessor("_helperMatrix", &reflection_args::readDisplayValue<&C::_helperMatrix>,
                &reflection_args::writeDisplayValue<&C::_helperMatrix>)
      .accessor("_helperPoint", &reflection_args::readDisplayValue<&C::_helperPoint>,
                &reflection_args::writeDisplayValue<&C::_helperPoint>)
      .accessor("_headOfDrawStack", [](rt::Object& o) { return itemValue(static_cast<C&>(o)._headOfDrawStack); })
      .accessor("_currentDrawItem", [](rt::Object& o) { return itemValue(static_cast<C&>(o)._currentDrawItem); })
      .accessor("_headTiles", [](rt::Object& o) { return itemValue(static_cast<C&>(o)._headTiles.get()); })
      .accessor("_headTriangles", [](rt::Object& o) { return itemValue(static_cast<C&>(o)._headTriangles.get()); })
      .method("calcOffsetX", [](C& c, rt::Args) { c.calcOffsetX(); return none(); })
      .method("transformRect", [](C& c, rt::Args a) {
        // The C++ method takes a reference, so a null argument is answered with null before the
        // call. Otherwise refOf wraps the object that the method returned, and the caller gets
        // that object and not a copy made here.
        auto rect = rt::fromDynamic<rt::Ref<BkRect>>(arg(a, 0));
        return rect ? rt::Dynamic(rt::refOf(&c.transformRect(*rect))) : none();
      })
      .method("transformPoint", [](C& c, rt::Args a) {
        auto point = rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0));
        return point ? rt::Dynamic(rt::refOf(&c.transformPoint(*point))) : none();
      })
      .method("transformVector", [](C& c, rt::Args a) {
        auto point = rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0));
        return point ? rt::Dynamic(rt::refOf(&c.transformVector(*point))) : none();
      })
      .method("transformObject", [](C& c, rt::Args a) {
        auto object = rt::fromDynamic<rt::Ref<display::DisplayObject>>(arg(a, 0));
        return object ? rt::Dynamic(rt::refOf(&c.transformObject(*object))) : none();
      })
      .method("updateFlashSpritePosition", [](C& c, rt::Args) { c.updateFlashSpritePosition(); return none(); })
      .method("updateFlashOffset", [](C& c, rt::Args) { c.updateFlashOffset(); return none(); })
      .method("updateScrollRect", [](C& c, rt::Args) { c.updateScrollRect(); return none(); })
      .method("updateInternalSpritePositions", [](C& c, rt::Args) { c.updateInternalSpritePositions(); return none(); })
      .method("updateBlitMatrix", [](C& c, rt::Args) { c.updateBlitMatrix(); return none(); })
      .method("updateFollow", [](C& c, rt::Args) { c.updateFollow(); return none(); })
      .method<&C::set_x>("set_x")
      .method<&C::set_y>("set_y")
      .method<&C::set_width>("set_width")
      .method<&C::set_height>("set_height")
      .method<&C::set_zoom>("set_zoom")
      .method<&C::set_alpha>("set_alpha")
      .method<&C::set_angle>("set_angle")
      .method<&C::set_color>("set_color")
      .method<&C::set_antialiasing>("set_antialiasing")
      .method<&C::set_followLerp>("set_followLerp")
      .accessor("style", &styleValue, &setStyle)
      .accessor("minScrollX", &boundValue<&C::minScrollX>, &setBound<&C::minScrollX>)
      .accessor("maxScrollX", &boundValue<&C::maxScrollX>, &setBound<&C::maxScrollX>)
      .accessor("minScrollY", &boundValue<&C::minScrollY>, &setBound<&C::minScrollY>)
      .accessor("maxScrollY", &boundValue<&C::maxScrollY>, &setBound<&C::maxScrollY>)
      .method("setPosition", [](C& c, rt::Args a) { c.setPosition(number(a, 0, 0), number(a, 1, 0)); return none(); })
      .method("setSize", [](C& c, rt::Args a) {
        // Sizes are whole numbers: 99.9 is passed on as 99, and a missing side as 0.
        c.setSize(static_cast<int32_t>(number(a, 0, 0)), static_cast<int32_t>(number(a, 1, 0)));
        return none();
      })
      .method("setScale", [](C& c, rt::Args a) { c.setScale(number(a, 0, 1), number(a, 1, 1)); return none(); })
      .method("follow", [](C& c, rt::Args a) {
        std::optional<BkCameraFollowStyle> style;
        // A style that is missing or not a number leaves the optional empty, and follow() then
        // uses LOCKON.
        if (arg(a, 1).isNumber()) style = static_cast<BkCameraFollowStyle>(arg(a, 1).toInt());
        // Without a lerp, follow() takes the largest one, so the scroll jumps to its target at
        // each step with no easing.
        c.follow(rt::fromDynamic<rt::Ref<BkObject>>(arg(a, 0)), style, optionalNumber(a, 2));
        return none();
      })
      .method("snapToTarget", [](C& c, rt::Args) { c.snapToTarget(); return none(); })
      .method("focusOn", [](C& c, rt::Args a) { c.focusOn(rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0))); return none(); })
      .method("setScrollBounds", [](C& c, rt::Args a) {
        // The order is minimum x, maximum x, minimum y, maximum y. A missing or non-numeric
        // argument leaves that side open, so a call without arguments removes all four limits.
        c.setScrollBounds(optionalNumber(a, 0), optionalNumber(a, 1), optionalNumber(a, 2), optionalNumber(a, 3));
        return none();
      })
      .method("setScrollBoundsRect", [](C& c, rt::Args a) {
        // Missing numbers become 0 here and do not leave a side open: a call with just 0, 0, 800
        // has a height of 0, which sets both vertical limits to 0. The world bounds change only
        // when the fifth argument is true.
        c.setScrollBoundsRect(number(a, 0, 0), number(a, 1, 0), number(a, 2, 0), number(a, 3, 0), flag(a, 4, false));
        return none();
      })
      .method("flash", [](C& c, rt::Args a) {
        // Defaults to opaque white with a duration of 1. Force is off by default, so a call made
        // while a flash is showing is ignored and its callback is not stored.
        c.flash(colour(a, 0, 0xFFFFFFFFu), number(a, 1, 1), callback(a, 2), flag(a, 3, false));
        return none();
      })
      .method("fade", [](C& c, rt::Args a) {
        // The direction comes third, which moves the callback to fourth place; in flash and shake
        // it is third. By default the view fades out, with the overlay growing from almost clear
        // to opaque black.
        c.fade(colour(a, 0, 0xFF000000u), number(a, 1, 1), flag(a, 2, false), callback(a, 3),
               flag(a, 4, false));
        return none();
      })
      .method("shake", [](C& c, rt::Args a) {
        // Force defaults to true, unlike in flash and fade, so a new shake replaces a running one.
        // An intensity of 0.05 on a camera 640 wide gives a jitter of up to 32 to either side,
        // before zoom and window scale are applied.
        c.shake(number(a, 0, 0.05), number(a, 1, 0.5), callback(a, 2), flag(a, 3, true));
        return none();
      })
      .method("stopFX", [](C& c, rt::Args) { c.stopFX(); return none(); })
      .method("containsPoint", [](C& c, rt::Args a) {
        auto point = rt::fromDynamic<rt::Ref<BkPoint>>(arg(a, 0));
        // The test stops at a null point, which gives false and is never dereferenced. The two
        // numbers after the point default to 0.
        return rt::Dynamic(point && c.containsPoint(*point, number(a, 1, 0), number(a, 2, 0)));
      })
      .staticField<&C::defaultZoom>("defaultZoom")
      .staticAccessor<&defaultCamerasValue, &setDefaultCameras>("_defaultCameras")
      // The pool of free tile batches: items in it may still be linked from
      // a draw stack until the next frame, so it is read-only.
      .staticAccessor<&storageTilesHead>("_storageTilesHead")
      .staticAccessor<&storageTrianglesHead>("_storageTrianglesHead")
      .staticAccessor<&drawVerticesValue>("drawVertices")
      .staticAccessor<&trianglesSpriteValue>("trianglesSprite")
      .staticAccessor<&renderPointValue>("renderPoint")
      .staticAccessor<&renderRectValue>("renderRect")
      .readOnlyField<&C::_point>("_point")
      .readOnlyField<&C::_bounds>("_bounds")
      .method<&C::onResize>("onResize");
}

}  // namespace brindlekit
