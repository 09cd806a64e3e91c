#pragma once
// Text rules shared by the atlas readers and the frame-name sorting of animations:
// the integer and floating-point readers atlas descriptions are written for,
// blank trimming and splitting that keeps empty pieces.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlekit {

class BkAtlasText {
 public:
  // Optional leading blanks and sign, then decimal digits up to the first other
  // character, or hexadecimal digits after "0x"/"0X". No digits gives no value.
  // Values wrap to 32 bits, as the engine's integers do.
  static std::optional<int32_t> parseInt(std::string_view text);

  // The longest leading decimal or exponent number after leading blanks;
  // NaN when the text starts with no number.
  static double parseFloat(std::string_view text);

  // Removes characters 9 to 13 and 32 from both ends.
  static std::string_view trim(std::string_view text);

  // Every piece between separators, empty pieces included; at least one piece.
  static std::vector<std::string_view> split(std::string_view text, char separator);

  static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

}  // namespace brindlekit
