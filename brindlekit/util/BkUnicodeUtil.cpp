#include "brindlekit/util/BkUnicodeUtil.h"

#include <algorithm>
#include <cstring>

namespace brindlekit {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The byte offset of code point `index` (the end when there are fewer).
size_t offsetOf(std::string_view s, int32_t index) { return BkUnicodeUtil::byteOffset(s, index); }

// Bytes checked at a time by asciiRun: a block the compiler checks in a few
// vector steps.
constexpr size_t kAsciiBlock = 32;

}  // namespace

size_t BkUnicodeUtil::sequenceLength(std::string_view s, size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (at + length > s.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(s[at + i]))) return 1;
  }
  return length;
}

size_t BkUnicodeUtil::asciiRun(std::string_view s, size_t at, size_t most) {
  // Eight bytes at a time: a block is ASCII when no byte has its top bit set.
  constexpr uint64_t kTopBits = 0x8080808080808080ull;
  size_t run = 0;
  while (run + kAsciiBlock <= most && at + run + kAsciiBlock <= s.size()) {
    uint64_t words[kAsciiBlock / 8];
    std::memcpy(words, s.data() + at + run, kAsciiBlock);
    uint64_t high = 0;
    for (uint64_t word : words) high |= word;
    if (high & kTopBits) break;
    run += kAsciiBlock;
  }
  return run;
}

size_t BkUnicodeUtil::byteOffset(std::string_view s, int32_t index, size_t from) {
  size_t at = std::min(from, s.size());
  size_t left = index > 0 ? static_cast<size_t>(index) : 0;
  while (left > 0 && at < s.size()) {
    const size_t run = asciiRun(s, at, left);
    at += run;
    left -= run;
    if (left == 0 || at >= s.size()) break;
    at += sequenceLength(s, at);
    --left;
  }
  return std::min(at, s.size());
}

size_t BkUnicodeUtil::byteOffsetNear(std::string_view s, size_t index, size_t knownIndex, size_t knownByte) {
  knownByte = std::min(knownByte, s.size());
  const auto forward = [&](size_t count, size_t from) {
    return byteOffset(s, static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)), from);
  };
  if (index >= knownIndex) return forward(index - knownIndex, knownByte);
  // Back to a byte that starts a code point whichever way the text is read
  // (ASCII or a lead byte: no sequence holds one past its first byte),
  // passing at least as many of them as the code points to go back; then
  // counted forward from there, as a read from the start counts.
  const size_t back = knownIndex - index;
  size_t at = knownByte;
  for (size_t starts = 0; at > 0 && starts < back;) {
    const auto byte = static_cast<unsigned char>(s[--at]);
    if (byte < 0x80 || byte >= 0xC0) ++starts;
  }
  size_t between = 0;
  for (size_t walk = at; walk < knownByte; ++between) walk += sequenceLength(s, walk);
  const size_t atIndex = knownIndex >= between ? knownIndex - between : 0;
  return forward(index - std::min(index, atIndex), at);
}

int32_t BkUnicodeUtil::uLength(std::string_view s) {
  int32_t count = 0;
  size_t at = 0;
  while (at < s.size()) {
    const size_t run = asciiRun(s, at, s.size() - at);
    at += run;
    count += static_cast<int32_t>(run);
    if (at >= s.size()) break;
    at += sequenceLength(s, at);
    ++count;
  }
  return count;
}

std::string BkUnicodeUtil::uSub(std::string_view s, int32_t start, int32_t length) {
  const int32_t total = uLength(s);
  if (start < 0) start = std::max(0, start + total);
  if (length < 0) length += total;
  if (length <= 0 || start >= total) return "";
  const size_t from = offsetOf(s, start);
  const size_t to = from + offsetOf(s.substr(from), length);
  return std::string(s.substr(from, to - from));
}

std::optional<int32_t> BkUnicodeUtil::uCharCodeAt(std::string_view s, int32_t index) {
  if (index < 0) return std::nullopt;
  const size_t at = offsetOf(s, index);
  if (at >= s.size()) return std::nullopt;
  const size_t length = sequenceLength(s, at);
  const auto lead = static_cast<unsigned char>(s[at]);
  if (length == 1) return lead;
  int32_t code = lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return code;
}

std::string BkUnicodeUtil::encode(int32_t c) {
  if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace brindlekit
