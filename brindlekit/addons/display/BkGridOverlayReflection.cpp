// The grid overlay's three operations by name, as statics of its class
// (layouts make grids this way); left-out arguments take their defaults.
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "display/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// The grid overlay has no instances; this stands for its class.
class BkGridOverlayClass : public rt::Object {};

// Fixes the type to uint32_t, since colours with a high alpha byte, such as 0xFFE7E6E6, do not fit
// in int32_t.
uint32_t colorArg(rt::Args a, size_t i, uint32_t fallback) { return value<uint32_t>(a, i, fallback); }

}  // namespace

// Each lambda passes every argument explicitly, so the defaults in the class declaration never
// apply here. The fallbacks repeat them and must be changed together with them.
void BkGridOverlay::registerClass() {
  // The registry is asked by C++ type, so a repeated call leaves before building the class again.
  if (rt::ClassRegistry::instance().classOf<BkGridOverlayClass>()) return;
  rt::ClassBuilder<BkGridOverlayClass>("brindlekit.addons.display.BkGridOverlay")
      .staticMethod("create",
                    [](rt::Args a) {
                      // A left-out cell size becomes 0, which create answers with null.
                      return rt::Dynamic(create(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0),
                                                value<int32_t>(a, 2, -1), value<int32_t>(a, 3, -1),
                                                flag(a, 4, true), colorArg(a, 5, 0xFFE7E6E6u),
                                                colorArg(a, 6, 0xFFD9D5D5u)));
                    })
      .staticMethod("createGrid",
                    [](rt::Args a) {
                      // Width and height fall back to 0 rather than -1, because createGrid does
                      // not translate -1 into the game's size; leaving them out gives null.
                      return rt::Dynamic(createGrid(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0),
                                                    value<int32_t>(a, 2, 0), value<int32_t>(a, 3, 0),
                                                    flag(a, 4, true), colorArg(a, 5, 0xFFE7E6E6u),
                                                    colorArg(a, 6, 0xFFD9D5D5u)));
                    })
      .staticMethod("overlay", [](rt::Args a) {
        // The sprite takes position 0, so every later argument sits one place further on than in
        // create: the colours are at 6 and 7, not 5 and 6.
        return rt::Dynamic(overlay(object<BkSprite>(a, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                                   value<int32_t>(a, 3, -1), value<int32_t>(a, 4, -1), flag(a, 5, true),
                                   colorArg(a, 6, 0x88E7E6E6u), colorArg(a, 7, 0x88D9D5D5u)));
      });
}

}  // namespace brindlekit
