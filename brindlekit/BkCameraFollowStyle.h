#pragma once
// How a camera follows its target: the shape of the dead zone the target may
// move in before the view scrolls.
#include <cstdint>

namespace brindlekit {

enum class BkCameraFollowStyle : int32_t {
  LOCKON = 0,
  PLATFORMER = 1,
  TOPDOWN = 2,
  TOPDOWN_TIGHT = 3,
  SCREEN_BY_SCREEN = 4,
  NO_DEAD_ZONE = 5,
};

}  // namespace brindlekit
