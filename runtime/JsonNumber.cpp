#include "runtime/JsonNumber.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace rt {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The exponent part's value, held within ±10^9: beyond that every number is
// out of a double's range either way.
int64_t exponentOf(std::string_view text) {
  const size_t at = text.find_first_of("eE");
  if (at == std::string_view::npos) return 0;
  size_t i = at + 1;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  int64_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    if (value < 1000000000) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<JsonNumber> JsonNumber::parse(std::string_view text) {
  if (text.find_first_of(".eE") == std::string_view::npos) {
    if (auto integer = parseInteger(text)) return integer;
  }
  return parseReal(text);
}

std::optional<JsonNumber> JsonNumber::parseInteger(std::string_view text) {
  JsonNumber number;
  const char* end = text.data() + text.size();
  if (!text.empty() && text[0] == '-') {
    auto [stop, error] = std::from_chars(text.data(), end, number.integer);
    if (error != std::errc() || stop != end) return std::nullopt;
    number.kind = number.integer >= std::numeric_limits<int32_t>::min() ? Kind::Int : Kind::Int64;
    return number;
  }
  auto [stop, error] = std::from_chars(text.data(), end, number.unsignedInteger);
  if (error != std::errc() || stop != end) return std::nullopt;
  number.kind = number.unsignedInteger <= std::numeric_limits<uint32_t>::max() ? Kind::Uint : Kind::Uint64;
  return number;
}

std::optional<JsonNumber> JsonNumber::parseReal(std::string_view text) {
  JsonNumber number;
  number.kind = Kind::Double;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number.real, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    if (exceedsOne(text)) return std::nullopt;
    number.real = text[0] == '-' ? -0.0 : 0.0;  // below the smallest double: rounds to zero
    return number;
  }
  if (error != std::errc() || stop != end) return std::nullopt;
  return number;
}

// Whether the number's magnitude is at least one, judged from the place of
// its first significant digit and its exponent (only asked of numbers out of
// range, which are far from one either way).
bool JsonNumber::exceedsOne(std::string_view text) {
  size_t i = text[0] == '-' ? 1 : 0;
  int64_t place = 0;  // decimal place of the first significant digit
  while (i < text.size() && text[i] == '0') ++i;
  size_t integerDigits = 0;
  while (i + integerDigits < text.size() && isDigit(text[i + integerDigits])) ++integerDigits;
  if (integerDigits > 0) {
    place = static_cast<int64_t>(integerDigits) - 1;
  } else if (i < text.size() && text[i] == '.') {
    size_t zeros = 0;
    while (i + 1 + zeros < text.size() && text[i + 1 + zeros] == '0') ++zeros;
    place = -static_cast<int64_t>(zeros) - 1;
  }
  return place + exponentOf(text) >= 0;
}

}  // namespace rt
