#include "runtime/Std.h"

#include <cmath>
#include <charconv>
#include <cstdlib>

#include "runtime/Dynamic.h"

namespace rt {

int32_t Std::int_(double value) noexcept {
  if (!std::isfinite(value)) return INT32_MIN;
  constexpr double twoTo32 = 4294967296.0;
  double wrapped = std::fmod(std::trunc(value), twoTo32);  // exact for doubles
  if (wrapped < 0) wrapped += twoTo32;
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

namespace {

int hexDigit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<int32_t> Std::parseInt(std::string_view text) noexcept {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Unsigned arithmetic wraps by definition, which gives the 32-bit wrap.
  uint32_t value = 0;
  bool anyDigit = false;
  bool hex = i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
             hexDigit(text[i + 2]) >= 0;
  if (hex) {
    for (i += 2; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
      value = value * 16u + static_cast<uint32_t>(hexDigit(text[i]));
      anyDigit = true;
    }
  } else {
    for (; i < text.size() && isDigit(text[i]); ++i) {
      value = value * 10u + static_cast<uint32_t>(text[i] - '0');
      anyDigit = true;
    }
  }
  if (!anyDigit) return std::nullopt;
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double Std::parseFloat(std::string_view text) noexcept {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nan("");
  // An exponent counts only when at least one digit follows it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t e = i + 1;
    if (e < text.size() && (text[e] == '-' || text[e] == '+')) ++e;
    if (e < text.size() && isDigit(text[e])) {
      while (e < text.size() && isDigit(text[e])) ++e;
      i = e;
    }
  }
  // from_chars is locale-independent and, given only the prefix found above,
  // never reads "inf", "nan" or hex floats, which data never means.
  bool negative = text[start] == '-';
  if (text[start] == '-' || text[start] == '+') ++start;
  double value = 0;
  auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value);
  if (error == std::errc::result_out_of_range) {
    // Overflow, underflow or a subnormal: strtod gives the IEEE answer for all
    // three (infinity, zero, the subnormal) on this prefix, which holds no
    // locale-dependent characters other than '.', and the program keeps the "C"
    // numeric locale.
    std::string prefix(text.substr(start, i - start));
    value = std::strtod(prefix.c_str(), nullptr);
  }
  return negative ? -value : value;
}

std::string Std::string(const Dynamic& value) { return value.toString(); }

}  // namespace rt
