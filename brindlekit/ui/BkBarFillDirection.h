#pragma once
// Where the filled part of a status bar grows from.
#include <cstdint>

namespace brindlekit {

enum class BkBarFillDirection : int32_t {
  LEFT_TO_RIGHT = 0,
  RIGHT_TO_LEFT = 1,
  TOP_TO_BOTTOM = 2,
  BOTTOM_TO_TOP = 3,
  HORIZONTAL_INSIDE_OUT = 4,
  HORIZONTAL_OUTSIDE_IN = 5,
  VERTICAL_INSIDE_OUT = 6,
  VERTICAL_OUTSIDE_IN = 7,
};

}  // namespace brindlekit
