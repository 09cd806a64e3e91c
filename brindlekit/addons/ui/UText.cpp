// The colour, text-case, number-text and comparison helpers of U.
#include <algorithm>
#include <cmath>

#include "brindlekit/addons/ui/U.h"
#include "brindlekit/util/BkColor.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The empty check is needed because all_of is true for an empty range.
bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Equality operators shared by every comparison type; nothing for the others.
std::optional<bool> equalityOf(const std::string& op, bool equal) {
  // An empty result means the operator is no equality test, which lets callers tell that apart
  // from a comparison that came out false.
  if (op == "==" || op == "=") return equal;
  if (op == "!==" || op == "!=") return !equal;
  return std::nullopt;
}

// An unknown operator gives false. With NaN on either side only the two inequality spellings give
// true.
bool compareNumbers(double a, const std::string& op, double b) {
  // The condition tests whether there is an answer, not what it is; the answer itself is
  // *equality.
  if (std::optional<bool> equality = equalityOf(op, a == b)) return *equality;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  return false;
}

// The six comparison operators of test_int and test_float, no spelling
// variants: a script or layout that writes "=" gets false, not a guess.
bool compareStrictly(double a, const std::string& op, double b) {
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  return false;
}

}  // namespace

// The unnamed bool has no effect. When the text is no colour, safe decides between returning
// fallback and throwing.
uint32_t U::parseHex(const std::string& text, bool, bool safe, uint32_t fallback) {
  std::optional<BkColor> color = BkColor::fromString(text);
  if (color) return static_cast<uint32_t>(static_cast<int32_t>(*color));
  if (safe) return fallback;
  throw rt::Error(PARSE_HEX_ERROR + text);
}

// The top byte is dropped: 0x336699 gives 51, 102, 153.
std::vector<int32_t> U::hex2rgb(int32_t hex) { return {(hex >> 16) & 0xFF, (hex >> 8) & 0xFF, hex & 0xFF}; }

// Each part must be 0 to 255, as nothing is masked and a larger value would spill into its
// neighbour. 255, 128, 0 gives 0xFF8000. The shifts are unsigned to avoid signed overflow.
int32_t U::rgb2hex(int32_t red, int32_t green, int32_t blue) {
  return static_cast<int32_t>((static_cast<uint32_t>(red) << 16) | (static_cast<uint32_t>(green) << 8) |
                              static_cast<uint32_t>(blue));
}

int32_t U::hexChar2dec(const std::string& character) {
  if (character.size() == 1) {
    const char c = character[0];
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  }
  throw rt::Error("U.hexChar2dec() illegal char(" + character + ")");
}

// Reads from the last digit, multiplying the place by 16 each time: 1F is 15 + 1 * 16 = 31. Empty
// text gives 0. Arithmetic wraps at 32 bits, so FFFFFFFF gives -1, and digits beyond the last
// eight add nothing but must still be valid.
int32_t U::hex2dec(const std::string& text) {
  uint32_t value = 0;
  uint32_t place = 1;
  // The index is tested before it is lowered, since an unsigned one never drops below zero.
  for (size_t i = text.size(); i-- > 0;) {
    value += static_cast<uint32_t>(hexChar2dec(std::string(1, text[i]))) * place;
    place *= 16;
  }
  return static_cast<int32_t>(value);
}

int32_t U::interpolate(uint32_t colorA, uint32_t colorB, double t) {
  // Keeps each mixed channel within 0 to 255, as rgb2hex() needs.
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [t](uint32_t a, uint32_t b, int shift) {
    const double from = (a >> shift) & 0xFF;
    const double to = (b >> shift) & 0xFF;
    // The cast cuts the fraction off: halfway from 0 to 255 is 127.5 and gives 127. The top byte
    // of both colours is left out of the result.
    return static_cast<int32_t>(from * (1 - t) + to * t);
  };
  return rgb2hex(channel(colorA, colorB, 16), channel(colorA, colorB, 8), channel(colorA, colorB, 0));
}

// Raises only the first byte and leaves the rest as it is; FUL() lowers the rest first, so hELLO
// gives HELLO here and Hello there.
std::string U::FU(const std::string& text) {
  if (text.empty()) return text;
  std::string result = text;
  result[0] = upper(result[0]);
  return result;
}

std::string U::FUL(const std::string& text) {
  if (text.empty()) return text;
  return FU(toLower(text));
}

// Splits at spaces, raises each word and joins them again: new game gives New Game.
std::string U::FU_(const std::string& text) {
  std::vector<std::string> words = split(text, ' ');
  std::string result;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) result += ' ';
    result += FU(words[i]);
  }
  return result;
}

// An unknown code returns the text unchanged.
std::string U::strCase(const std::string& text, const std::string& code) {
  if (code == "u") {
    std::string result = text;
    for (char& c : result) c = upper(c);
    return result;
  }
  if (code == "l") return toLower(text);
  if (code == "fu") return FU(text);
  if (code == "fu_") return FU_(text);
  return text;
}

std::string U::padDigits(int32_t number, int32_t digits, const std::string& pad) {
  // Digits of the magnitude (in 64 bits: -2^31 has no 32-bit magnitude).
  const std::string magnitude = std::to_string(std::abs(static_cast<int64_t>(number)));
  // Zero when the number is already wide enough, so digits are never cut.
  const int64_t repeats = std::max<int64_t>(0, static_cast<int64_t>(digits) - static_cast<int64_t>(magnitude.size()));
  // Checked before anything is built. It counts characters, not repeats, because pad may be longer
  // than one.
  if (repeats * static_cast<int64_t>(pad.size()) > MAX_PADDED_LENGTH) {
    throw rt::Error("U.padDigits(): padding to " + std::to_string(digits) + " digits is longer than " +
                    std::to_string(MAX_PADDED_LENGTH) + " characters");
  }
  // The sign comes before the padding and is not counted as a digit: -7 padded to 3 with 0 gives
  // -007.
  std::string result = number < 0 ? "-" : "";
  for (int64_t i = 0; i < repeats; ++i) result += pad;
  return result + magnitude;
}

// Missing text and words such as yes count as false.
bool U::boolify(const std::optional<std::string>& text) {
  if (!text) return false;
  const std::string lower = toLower(*text);
  return lower == "true" || lower == "1";
}

// A sign is no digit, so -5 does not pass.
bool U::isStrInt(std::string_view text) { return allDigits(text); }

// Needs digits on both sides of the point: 1.5 passes, while 5, .5 and 5. do not. A second point
// fails as part of the tail.
bool U::isStrFloat(std::string_view text) {
  const size_t point = text.find('.');
  return point != std::string_view::npos && allDigits(text.substr(0, point)) && allDigits(text.substr(point + 1));
}

// Every int32_t fits a double exactly, so sharing the double comparison loses nothing.
bool U::test_int(int32_t a, const std::string& op, int32_t b) { return compareStrictly(a, op, b); }

bool U::test_float(double a, const std::string& op, int32_t b) { return compareStrictly(a, op, b); }

// The type decides how both texts are read: 1.0 and 1 are equal as float but differ as string. For
// bool and string only the equality operators can give true, and an unknown type gives false.
bool U::compareStringVars(const std::string& a, const std::string& b, const std::string& type, const std::string& op) {
  if (type == "bool") return equalityOf(op, boolify(a) == boolify(b)).value_or(false);
  if (type == "float") return compareNumbers(rt::Std::parseFloat(a), op, rt::Std::parseFloat(b));
  if (type == "int") {
    return compareNumbers(rt::Std::parseInt(a).value_or(0), op, rt::Std::parseInt(b).value_or(0));
  }
  if (type == "string") return equalityOf(op, a == b).value_or(false);
  return false;
}

bool U::checkVuskdef(const std::string& name) {
  static const char* const kConditions[] = {"ntv", "desktop", "lime_next", "next", "sys", "windows"};
  const std::string lower = toLower(name);
  return std::any_of(std::begin(kConditions), std::end(kConditions), [&](const char* c) { return lower == c; });
}

}  // namespace brindlekit
