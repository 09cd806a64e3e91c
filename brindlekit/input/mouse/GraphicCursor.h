#pragma once
// The engine's default mouse cursor: a 24 x 32 arrow pointing up and left
// with its tip at the top-left pixel, a dark outline and a light, shaded fill.
#include "brindlekit/graphics/BkBitmapClass.h"
#include "display/BitmapData.h"

namespace brindlekit {

class GraphicCursor {
 public:
  static constexpr const char* resourceName = "__ASSET__:bitmap_brindlekit_input_mouse__BkMouse_GraphicCursor";
  static constexpr int WIDTH = 24;
  static constexpr int HEIGHT = 32;

  // The image class ("brindlekit.input.mouse._BkMouse.GraphicCursor"); its
  // width and height arguments are ignored.
  static const BkBitmapClassRef& imageClass();
  static rt::Ref<display::BitmapData> paint();
};

}  // namespace brindlekit
