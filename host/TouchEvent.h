#pragma once
// A finger on a touch surface, in window pixels. `id` tells the fingers of
// one gesture apart for as long as each stays down.
#include <cstdint>

namespace host {

struct TouchEvent {
  int32_t id = 0;
  double x = 0;
  double y = 0;
};

}  // namespace host
