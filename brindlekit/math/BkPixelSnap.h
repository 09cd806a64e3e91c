#pragma once
// Snapping positions to whole pixels.
#include <cmath>
#include <cstdint>

namespace brindlekit {

// Floor taken as a 32-bit integer, as the snapping to whole pixels does;
// values outside the 32-bit range stay as their floor instead of wrapping.
inline double floorToInt(double value) {
  const double floored = std::floor(value);
  if (!(floored >= INT32_MIN && floored <= INT32_MAX)) return floored;
  return static_cast<int32_t>(floored);
}

}  // namespace brindlekit
