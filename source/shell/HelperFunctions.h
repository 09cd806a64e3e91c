#pragma once
// Rounding of numbers for display.
#include <cstdint>

namespace beatwick {

class HelperFunctions {
 public:
  // The number rounded to `precision` decimals, halves up (0.125 -> 0.13).
  static double truncateFloat(double number, int32_t precision);
};

}  // namespace beatwick
