#pragma once
// One half-axis of a gamepad stick read as a button: the stick (19 left,
// 20 right), the axis and whether it is the half towards positive values.
#include <cstdint>

#include "brindlekit/addons/ui/XY.h"

namespace brindlekit {

struct StickInput {
  int32_t id = 0;
  XY axis = XY::X;
  bool positive = false;
};

}  // namespace brindlekit
