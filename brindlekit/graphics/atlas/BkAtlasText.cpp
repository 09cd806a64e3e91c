#include "brindlekit/graphics/atlas/BkAtlasText.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace brindlekit {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t skipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && BkAtlasText::isBlank(text[i])) ++i;
  return i;
}

}  // namespace

std::optional<int32_t> BkAtlasText::parseInt(std::string_view text) {
  size_t i = skipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && hexDigit(text[i + 2]) >= 0) {
    base = 16;
    i += 2;
  }
  // Unsigned arithmetic wraps without undefined behaviour; the cast back keeps the low 32 bits.
  uint32_t value = 0;
  size_t digits = 0;
  for (; i < text.size(); ++i, ++digits) {
    int d = hexDigit(text[i]);
    if (d < 0 || static_cast<uint32_t>(d) >= base) break;
    value = value * base + static_cast<uint32_t>(d);
  }
  if (digits == 0) return std::nullopt;
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

double BkAtlasText::parseFloat(std::string_view text) {
  size_t i = skipBlanks(text, 0);
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // from_chars rejects a leading '+' and reads only the number itself, so a trailing
  // unit or garbage after the number is ignored, as a prefix reader must.
  double value = 0;
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  if (begin == end || !((*begin >= '0' && *begin <= '9') || *begin == '.')) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  auto result = std::from_chars(begin, end, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return std::numeric_limits<double>::quiet_NaN();
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow and underflow: strtod gives the saturated value (infinity or zero).
    value = std::strtod(std::string(begin, result.ptr).c_str(), nullptr);
  }
  return negative ? -value : value;
}

std::string_view BkAtlasText::trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> BkAtlasText::split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

}  // namespace brindlekit
