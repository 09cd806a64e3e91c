#pragma once
// Checking and mending UTF-8 text. Well-formed means what Unicode allows:
// no stray continuation bytes, no overlong forms, nothing above U+10FFFF and
// no encoded surrogates (U+D800 to U+DFFF, which only pair up in UTF-16).
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

class Utf8Text {
 public:
  static constexpr std::string_view kReplacement = "\xef\xbf\xbd";  // U+FFFD

  static bool isValid(std::string_view text);
  // The text with every ill-formed sequence (each maximal part of one, as
  // Unicode counts them) replaced by U+FFFD; well-formed text comes back as it was.
  static std::string replaceInvalid(std::string_view text);

 private:
  // The length of the well-formed sequence at `at`, or 0 with `bad` set to
  // how many bytes the ill-formed part there takes (at least 1).
  static size_t sequenceAt(std::string_view text, size_t at, size_t& bad);
};

}  // namespace rt
