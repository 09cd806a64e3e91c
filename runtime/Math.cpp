/*
 * Rounds doubles and takes remainders, turning the results of round, floor and ceil into 32-bit
 * integers through Std::int_.
 */
#include "runtime/Math.h"

#include <cmath>

#include "runtime/Error.h"
#include "runtime/Std.h"

namespace rt {

int32_t Math::round(double value) noexcept { return Std::int_(fround(value)); }
int32_t Math::floor(double value) noexcept { return Std::int_(std::floor(value)); }
int32_t Math::ceil(double value) noexcept { return Std::int_(std::ceil(value)); }
double Math::fround(double value) noexcept { return std::floor(value + 0.5); }

double Math::fmod(double dividend, double divisor) noexcept { return std::fmod(dividend, divisor); }

int32_t Math::imod(int32_t dividend, int32_t divisor) {
  if (divisor == 0) throw Error("Mod by 0 Error.");
  // INT32_MIN / -1 does not fit in 32 bits, which makes % undefined in C++, so this divisor never
  // reaches it.
  if (divisor == -1) return 0;
  return dividend % divisor;
}

}  // namespace rt
