#pragma once
// Mouse input in window pixels. Buttons use the display layer's numbering:
// 0 left, 1 middle, 2 right. Wheel events carry their deltas in `deltaX` and
// `deltaY` (positive = away from the user / to the right).
#include <cstdint>

namespace host {

enum class MouseButton : int32_t {
  LEFT = 0,
  MIDDLE = 1,
  RIGHT = 2,
};

struct MouseEvent {
  double x = 0;
  double y = 0;
  MouseButton button = MouseButton::LEFT;
  int32_t clickCount = 0;
  double deltaX = 0;
  double deltaY = 0;
};

}  // namespace host
