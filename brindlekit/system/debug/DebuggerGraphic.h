#pragma once
// The debugger's image classes: bitmaps that fill themselves from their
// compiled-in picture. Each class keeps the name of its resource in a static
// that can be changed (by name too); instances made afterwards load that
// resource instead. The width and height given to the constructor are not
// used: an instance has the picture's own size.
#include <cstdint>
#include <string>

#include "brindlekit/system/debug/DebuggerImages.h"
#include "display/BitmapData.h"

namespace brindlekit {

template <int Index>
class DebuggerGraphic : public display::BitmapData {
 public:
  // Made on first use, so it never depends on the order statics start in.
  static std::string& resourceName() {
    static std::string name = DebuggerImages::resourceNameOf(Index);
    return name;
  }
  static std::string get_resourceName() { return resourceName(); }
  static std::string set_resourceName(std::string value) { return resourceName() = std::move(value); }

  explicit DebuggerGraphic(int32_t width = 0, int32_t height = 0, bool transparent = true,
                           uint32_t fillColor = 0xFFFFFFFFu)
      : display::BitmapData(0, 0, transparent, fillColor) {
    rt::Ref<display::BitmapData> picture = DebuggerImages::load(resourceName());
    if (!picture) return;
    resize(picture->width(), picture->height());
    copyPixels(*picture, picture->rect(), display::Point(0, 0));
  }
};

using GraphicArrowLeft = DebuggerGraphic<0>;
using GraphicArrowRight = DebuggerGraphic<1>;
using GraphicBitmapLog = DebuggerGraphic<2>;
using GraphicCloseButton = DebuggerGraphic<3>;
using GraphicConsole = DebuggerGraphic<4>;
using GraphicInteractive = DebuggerGraphic<5>;
using GraphicLog = DebuggerGraphic<6>;
using GraphicStats = DebuggerGraphic<7>;
using GraphicWatch = DebuggerGraphic<8>;
using GraphicDrawDebug = DebuggerGraphic<9>;
using GraphicBrindlekit = DebuggerGraphic<10>;
using GraphicWindowHandle = DebuggerGraphic<11>;
using GraphicMaximizeButton = DebuggerGraphic<12>;
using GraphicMinimizeButton = DebuggerGraphic<13>;
using GraphicCursorCross = DebuggerGraphic<14>;
using GraphicMoverTool = DebuggerGraphic<15>;
using GraphicEraserTool = DebuggerGraphic<16>;
using GraphicTransformTool = DebuggerGraphic<17>;
using GraphicTransformCursorDefault = DebuggerGraphic<18>;
using GraphicTransformCursorRotate = DebuggerGraphic<19>;
using GraphicTransformCursorScaleX = DebuggerGraphic<20>;
using GraphicTransformCursorScaleY = DebuggerGraphic<21>;
using GraphicTransformCursorScaleXY = DebuggerGraphic<22>;

}  // namespace brindlekit
