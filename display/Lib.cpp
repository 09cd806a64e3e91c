/*
 * Measures time on a steady clock, so changes to the wall clock do not move it.
 */
#include "display/Lib.h"

#include <chrono>

#include "display/Sprite.h"

namespace display {

rt::Ref<Sprite> Lib::current;

namespace {
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
}  // namespace

int32_t Lib::getTimer() {
  const auto elapsed = std::chrono::steady_clock::now() - kStart;
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // Keeps the low 32 bits: 2147483648 ms reads as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace display
