#pragma once
// UTF-8 to code points and back. Both write into a caller's string so that a
// reused buffer allocates nothing once it is large enough. Malformed input
// decodes to U+FFFD, one per bad byte.
#include <string>

namespace display {

class Utf8 {
 public:
  Utf8() = delete;

  static void decode(const std::string& utf8, std::u32string& out);
  static void encode(const std::u32string& codePoints, std::string& out);
  static std::u32string decode(const std::string& utf8) {
    std::u32string out;
    decode(utf8, out);
    return out;
  }
  static std::string encode(const std::u32string& codePoints) {
    std::string out;
    encode(codePoints, out);
    return out;
  }
};

}  // namespace display
