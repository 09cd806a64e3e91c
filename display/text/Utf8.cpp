#include "display/text/Utf8.h"

namespace display {

void Utf8::decode(const std::string& s, std::u32string& out) {
  // At most one code point a byte: written in place, then cut to the count
  // (a text decoded for every key is not grown a character at a time).
  const std::size_t size = s.size();
  out.resize(size);
  char32_t* to = out.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t count = 0;
  for (std::size_t i = 0; i < size;) {
    const unsigned char c = bytes[i];
    if (c < 0x80) {
      to[count++] = c;
      ++i;
      continue;
    }
    const int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {  // a stray continuation or invalid lead byte
      to[count++] = U'\uFFFD';
      ++i;
      continue;
    }
    char32_t cp = c & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80) { valid = false; break; }
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    if (!valid) { to[count++] = U'\uFFFD'; ++i; continue; }
    to[count++] = cp;
    i += static_cast<std::size_t>(extra) + 1;
  }
  out.resize(count);
}

void Utf8::encode(const std::u32string& codePoints, std::string& out) {
  out.clear();
  for (char32_t cp : codePoints) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
}

}  // namespace display
