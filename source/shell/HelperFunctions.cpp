/*
 * Rounds by scaling up, adding a half, flooring and scaling back: 2.346 at precision 2 becomes
 * 235, then 2.35.
 */
#include "source/shell/HelperFunctions.h"

#include <cmath>

#include "runtime/Std.h"

namespace beatwick {

double HelperFunctions::truncateFloat(double number, int32_t precision) {
  double factor = std::pow(10.0, precision);
  return rt::Std::int_(std::floor(number * factor + 0.5)) / factor;
}

}  // namespace beatwick
