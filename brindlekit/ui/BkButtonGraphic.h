#pragma once
// The engine's built-in button picture: 80 x 60, three 80 x 20 frames stacked
// top to bottom for the normal, highlighted and pressed looks. Each is a
// bevelled grey face inside a one-pixel black outline with transparent corners.
#include <string>

#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkButtonGraphic {
 public:
  BkButtonGraphic() = delete;

  static constexpr const char* ASSET = "brindlekit/images/ui/button.png";
  static constexpr int WIDTH = 80;
  static constexpr int FRAME_HEIGHT = 20;

  static rt::Ref<display::BitmapData> paint();
};

}  // namespace brindlekit
