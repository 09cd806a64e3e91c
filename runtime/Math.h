#pragma once
// Arithmetic with the rules game code relies on: 32-bit integers wrap, integer
// remainder by zero is an error, rounding takes halves up.
#include <cstdint>

namespace rt {

class Math {
 public:
  // floor(value + 0.5) as a 32-bit integer (Std::int_ conversion): 2.5 -> 3, -2.5 -> -2.
  static int32_t round(double value) noexcept;
  static int32_t floor(double value) noexcept;
  static int32_t ceil(double value) noexcept;
  // Rounding that stays a double (no 32-bit conversion).
  static double fround(double value) noexcept;

  // Remainder of a division of doubles, with the sign of the dividend; NaN
  // for a zero divisor.
  static double fmod(double dividend, double divisor) noexcept;
  // Integer remainder with the sign of the dividend; throws "Mod by 0 Error."
  // for a zero divisor. INT32_MIN % -1 is 0, not a crash.
  static int32_t imod(int32_t dividend, int32_t divisor);

  // Wrapping 32-bit arithmetic.
  static int32_t iadd(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static int32_t isub(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  static int32_t imul(int32_t a, int32_t b) noexcept {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
  }
  static int32_t ineg(int32_t a) noexcept { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
};

}  // namespace rt
