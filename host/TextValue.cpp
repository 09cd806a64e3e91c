/*
 * Converts with the C library, then refuses what that tolerates.
 */
#include "host/TextValue.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace host {

std::optional<bool> TextValue::toBool(const std::string& text) {
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

std::optional<int> TextValue::toInt(const std::string& text) {
  // Empty text would otherwise parse as 0, with `end` already at the terminator.
  if (text.empty()) return std::nullopt;
  // strtol never clears errno, so an old ERANGE would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> TextValue::toDouble(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Also refuses "nan", "inf" and overflow such as "1e999".
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace host
