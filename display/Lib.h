#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace display {

class Sprite;

// Process-wide display services: the clock and the root object.
class Lib {
 public:
  // Milliseconds since start-up, as a 32-bit integer (wraps after ~24 days).
  static int32_t getTimer();
  // The root object the game attaches to (on the stage once the window exists).
  static rt::Ref<Sprite> current;
};

}  // namespace display
