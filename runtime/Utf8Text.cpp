/*
 * Walks text one sequence at a time: a single step measures the sequence at a position, and both
 * the check and the mending advance by the length it reports. The check stops at the first
 * ill-formed part, while the mending puts a replacement there, skips the bad bytes and carries on.
 */
#include "runtime/Utf8Text.h"

namespace rt {

namespace {

bool isUtf8ContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t Utf8Text::sequenceAt(std::string_view text, size_t at, size_t& bad) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  bad = 1;
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xbf;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) high = 0x9F;  // U+D800 to U+DFFF are surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    // 80 to C1 and F5 to FF cannot start a sequence; bad is still 1, so only that byte is skipped.
    return 0;
  }
  for (size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) return 0;
    const unsigned char next = byte(at + i);
    const bool fits = i == 1 ? next >= low && next <= high : isUtf8ContinuationByte(next);
    if (!fits) return 0;
    // Bytes accepted so far belong to the bad part if a later one fails: E2 82 41 ends with bad at
    // 2, so 41 is read again as a lead.
    bad = i + 1;
  }
  return length;
}

bool Utf8Text::isValid(std::string_view text) {
  size_t bad = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequenceAt(text, at, bad);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Utf8Text::replaceInvalid(std::string_view text) {
  std::string mended;
  mended.reserve(text.size());
  size_t bad = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = sequenceAt(text, at, bad);
    if (length > 0) {
      mended.append(text.substr(at, length));
      at += length;
    } else {
      mended.append(kReplacement);
      at += bad;
    }
  }
  return mended;
}

}  // namespace rt
