#pragma once
// Length, substring and character access counted in Unicode code points
// rather than in the string's storage units (UTF-8 bytes here). Invalid
// UTF-8 bytes count as one code point each, so every byte is accounted for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brindlekit {

class BkUnicodeUtil {
 public:
  BkUnicodeUtil() = delete;

  static int32_t uLength(std::string_view s);
  static bool uEquals(std::string_view a, std::string_view b) { return a == b; }
  // At most `length` code points from `start` on. A negative start counts
  // from the end (not before 0); a negative length is added to the number of
  // code points; a length that is then 0 or less gives "".
  static std::string uSub(std::string_view s, int32_t start, int32_t length);
  // The code point at `index`, or nothing when the index is outside the text.
  static std::optional<int32_t> uCharCodeAt(std::string_view s, int32_t index);

  // The byte length of the code point starting at s[at] (1 for an invalid byte).
  static size_t sequenceLength(std::string_view s, size_t at);
  // The byte offset of code point `index` counted from the byte `from` (a
  // code point's start); the end when there are fewer.
  static size_t byteOffset(std::string_view s, int32_t index, size_t from = 0);
  // The byte offset of code point `index`, walking from a known place
  // (code point `knownIndex` starts at byte `knownByte`) forwards or back:
  // the cost is the distance from that place, not from the text's start.
  static size_t byteOffsetNear(std::string_view s, size_t index, size_t knownIndex, size_t knownByte);
  // The bytes from `at` on that are plain ASCII, in whole blocks: each is a
  // code point of its own, so a walk over a long text skips them at once.
  static size_t asciiRun(std::string_view s, size_t at, size_t most);
  // The UTF-8 form of a code point; U+FFFD for a value that is not one.
  static std::string encode(int32_t codePoint);
};

}  // namespace brindlekit
