#pragma once
// One state of a mouse recording: global screen position in game pixels,
// the left button's input state and the wheel delta.
#include <cstdint>

namespace brindlekit {

struct MouseRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;

  bool operator==(const MouseRecord&) const = default;
};

}  // namespace brindlekit
