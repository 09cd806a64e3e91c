#pragma once
// One state of a mouse recording: global screen position in game pixels,
// the left button's input state and the wheel delta.
#include <cstdint>

#include "runtime/Object.h"

namespace brindlekit {

struct MouseRecord : public rt::Object {
  MouseRecord(int32_t x_ = 0, int32_t y_ = 0, int32_t button_ = 0, int32_t wheel_ = 0)  // NOLINT: brace-made
      : x(x_), y(y_), button(button_), wheel(wheel_) {}

  bool operator==(const MouseRecord& other) const {
    return x == other.x && y == other.y && button == other.button && wheel == other.wheel;
  }

  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;
};

}  // namespace brindlekit
