/*
 * Turns raw call arguments into the types the modchart functions ask for. The numeric readers all
 * go through finite, so a NaN or infinity is refused before any range check or truncation sees it.
 */
#include "source/modchart/ModchartArgs.h"

#include <cmath>
#include <string>

#include "runtime/Std.h"

namespace beatwick {

const rt::Dynamic& ModchartArgs::at(size_t index) const {
  // A shared null that outlives the call, so a reference can be returned for an index past the
  // end.
  static const rt::Dynamic absent;
  return index < args_.size() ? args_[index] : absent;
}

double ModchartArgs::number(size_t index) const {
  const double number = finite(index);
  // The limit itself is accepted. Messages count from 1, so index 0 is reported as argument 1.
  if (std::abs(number) > MAX_NUMBER) {
    throw NotFinite("argument " + std::to_string(index + 1) + " is " + rt::Dynamic::floatToString(number) +
                    ", beyond " + rt::Dynamic::floatToString(MAX_NUMBER) + " either way: refused");
  }
  return number;
}

double ModchartArgs::finite(size_t index) const {
  const rt::Dynamic& value = at(index);
  if (value.isNumber()) {
    const double number = value.toFloat();
    if (!std::isfinite(number)) {
      throw NotFinite("argument " + std::to_string(index + 1) + " is " + rt::Dynamic::floatToString(number) +
                      ", not a finite number: refused");
    }
    return number;
  }
  if (value.isBool()) return value.asBool() ? 1 : 0;
  // Strings land here too: a numeric parameter given as "5" reads as 0.
  return 0;
}

int32_t ModchartArgs::integer(size_t index) const { return truncate(finite(index)); }

int32_t ModchartArgs::truncate(double value) {
  // Beyond the 32-bit range (or NaN) there is no sensible integer: clamp
  // rather than wrap, so a huge coordinate never turns negative.
  if (std::isnan(value)) return 0;
  // The range is tested before the cast, which is undefined for a double that does not fit. 1e12
  // becomes 2147483647, while -3.7 simply becomes -3.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(std::trunc(value));
}

// Truncation comes first, so 0.5 counts as false.
bool ModchartArgs::flag(size_t index) const { return integer(index) != 0; }

std::optional<std::string> ModchartArgs::text(size_t index) const {
  const rt::Dynamic& value = at(index);
  if (value.isString()) return value.asString();
  if (value.isNumber()) return value.toString();
  return std::nullopt;
}

}  // namespace beatwick
