#pragma once
// Number and text conversions with the rules game data relies on. Every input
// has a defined result: no conversion here is C++ undefined behaviour.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Dynamic;

class Std {
 public:
  // Truncates toward zero and keeps the low 32 bits, so out-of-range values
  // wrap (2^31 -> -2^31, 2^32 + 5 -> 5). NaN and the infinities give -2^31.
  static int32_t int_(double value) noexcept;

  // Skips blanks (9-13, 32), reads one optional sign, then "0x"/"0X" and hex
  // digits or decimal digits up to the first other character. Values wrap to
  // 32 bits. No digit at all gives no number.
  static std::optional<int32_t> parseInt(std::string_view text) noexcept;

  // The longest leading decimal number (blanks skipped, sign, digits, point,
  // exponent); NaN when the text starts with none.
  static double parseFloat(std::string_view text) noexcept;

  // The text form of any value (Dynamic::toString).
  static std::string string(const Dynamic& value);

  // Whitespace as the text rules use it: characters 9 to 13 and 32.
  static bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

}  // namespace rt
