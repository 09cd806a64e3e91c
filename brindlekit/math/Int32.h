#pragma once
// The engine's integer conversions and 32-bit arithmetic.
//
// A double becomes a 32-bit integer by truncation toward zero; NaN gives
// -2147483648; beyond the 32-bit range the low 32 bits of the truncation to
// 64 bits are kept, and a value beyond even that range (infinities included)
// gives 0. Integer sums, differences and products wrap around in 32 bits. None
// of this may reach C++ undefined behaviour, so the wrapping is done on
// unsigned values and the conversion checks its range first.
#include <cmath>
#include <cstdint>

namespace brindlekit {

inline int32_t toInt32(double value) {
  if (std::isnan(value)) return INT32_MIN;
  double truncated = std::trunc(value);
  // [-2^63, 2^63) converts to int64 exactly; anything else has no low bits to keep.
  if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) return 0;
  auto wide = static_cast<int64_t>(truncated);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
}

// floor(value + 0.5), then the conversion above: halves go up.
inline int32_t roundToInt32(double value) { return toInt32(std::floor(value + 0.5)); }

inline int32_t addInt32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t subtractInt32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t multiplyInt32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t negateInt32(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

}  // namespace brindlekit
