// The number-list, bit-string, direction and key-name helpers of U.
#include <map>

#include "brindlekit/addons/ui/U.h"
#include "runtime/Error.h"
#include "runtime/Std.h"

namespace brindlekit {

namespace {

// The lambda fills the map once, on the first call, and later calls return the same static. Keys
// are upper case, so a caller must raise the name with upper() before looking it up.
const std::map<std::string, std::string>& keyToShort() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t = {
        {"ZERO", "0"},      {"ONE", "1"},        {"TWO", "2"},          {"THREE", "3"},       {"FOUR", "4"},
        {"FIVE", "5"},      {"SIX", "6"},        {"SEVEN", "7"},        {"EIGHT", "8"},       {"NINE", "9"},
        {"TEN", "10"},      {"NUMDEC", "N."},    {"NUMDIV", "N/"},      {"NUMMINUS", "N-"},   {"NUMPLUS", "N+"},
        {"NUMMULT", "N*"},  {"ACCENT", "`"},     {"BACKSLASH", "\\"},   {"COMMA", ","},       {"EQUALS", "="},
        {"LBRACKET", "["},  {"MINUS", "-"},      {"PERIOD", "."},       {"PLUS", "+"},        {"QUOTE", "\""},
        {"RBRACKET", "]"},  {"SEMICOLON", ";"},  {"SLASH", "/"},        {"ALT", "AT"},        {"BACKSPACE", "BK"},
        {"CAPSLOCK", "CP"}, {"CONTROL", "CT"},   {"DELETE", "DE"},      {"DOWN", "DN"},       {"END", "ED"},
        {"ENTER", "EN"},    {"HOME", "HM"},      {"INSERT", "IN"},      {"LEFT", "LT"},       {"NUMLOCK", "NM"},
        {"PAUSEBREAK", "PB"}, {"PAGEDOWN", "PD"}, {"PAGEUP", "PU"},     {"RIGHT", "RT"},      {"SCROLLLOCK", "SC"},
        {"SHIFT", "SH"},    {"SPACE", "SP"},     {"TAB", "TB"},         {"UP", "UP"},         {"ESCAPE", "EC"},
        {"ESC", "EC"},      {"NULL", " "}};
    // Adds the number pad digits in a loop, NUM0 to N0 up to NUM9 to N9.
    for (int i = 0; i <= 9; ++i) {
      const std::string digit = std::to_string(i);
      t["NUM" + digit] = "N" + digit;
    }
    return t;
  }();
  return table;
}

// The reverse table, derived from keyToShort() so that a key added there normally gets its way
// back too. The exceptions are skipped in the loop and set by hand below it.
const std::map<std::string, std::string>& shortToKey() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> t;
    for (const auto& [key, code] : keyToShort()) {
      // ESC and ESCAPE share the code EC; leaving ESC out makes EC lead back to ESCAPE whatever
      // order the map is walked in.
      if (key != "ESC" && key != "NULL" && key != "NUMMULT") t[code] = key;
    }
    t["*"] = "NUMMULT";
    t[""] = " ";
    return t;
  }();
  return table;
}

// Changes ASCII letters only, whatever the locale; the bytes of multi-byte characters pass
// through.
std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Quotes at most the first 64 bytes, so a huge list does not become a huge message.
[[noreturn]] void refuseLongList(const std::string& text) {
  throw rt::Error("U.intStr_to_arr(): \"" + text.substr(0, 64) + (text.size() > 64 ? "..." : "") +
                  "\" stands for more than " + std::to_string(U::MAX_INT_LIST) + " numbers");
}

// The values one piece of a number list stands for. A range is sized before
// anything is made, so a short text cannot ask for billions of numbers.
void appendPiece(const std::string& piece, std::vector<std::optional<int32_t>>& out, const std::string& text) {
  if (piece.find('-') == std::string::npos) {
    // Checked before the push, so a list of exactly MAX_INT_LIST numbers is still accepted.
    if (out.size() >= static_cast<size_t>(U::MAX_INT_LIST)) refuseLongList(text);
    out.push_back(rt::Std::parseInt(piece));
    return;
  }
  std::vector<std::string> ends = U::split(piece, '-');
  // A piece with more than one dash, such as 1-2-3, adds nothing and raises no error.
  if (ends.size() != 2) return;
  const int32_t from = rt::Std::parseInt(ends[0]).value_or(0);
  const int32_t to = rt::Std::parseInt(ends[1]).value_or(0);
  // A reversed range such as 5-3 adds nothing.
  if (from < 0 || from > to) return;
  // Both ends count, so 3-5 gives 3. The sum is 64-bit because 0-2147483647 stands for 2147483648
  // numbers, one more than int32_t holds.
  const int64_t count = static_cast<int64_t>(to) - from + 1;
  if (static_cast<int64_t>(out.size()) + count > U::MAX_INT_LIST) refuseLongList(text);
  // The counter is 64-bit too: with the end at 2147483647, a 32-bit one would overflow on its last
  // step.
  for (int64_t v = from; v <= to; ++v) out.push_back(static_cast<int32_t>(v));
}

// All pieces append to one vector, so the limit covers the whole text and not each piece: 1,3-5
// gives 1, 3, 4, 5. Unreadable single numbers stay empty for the callers to replace.
std::vector<std::optional<int32_t>> numberList(const std::string& text) {
  std::vector<std::optional<int32_t>> values;
  for (const std::string& piece : U::split(text, ',')) appendPiece(piece, values, text);
  return values;
}

}  // namespace

// A single number that cannot be read becomes 0, so it keeps its place in the list.
std::vector<int32_t> U::intStr_to_arr(const std::string& text) {
  std::vector<int32_t> values;
  for (const std::optional<int32_t>& v : numberList(text)) values.push_back(v.value_or(0));
  return values;
}

// Unlike intStr_to_arr(), an unreadable number stays visible here, as the word null.
std::vector<std::string> U::intStr_to_arrStr(const std::string& text) {
  std::vector<std::string> values;
  for (const std::optional<int32_t>& v : numberList(text)) values.push_back(v ? std::to_string(*v) : "null");
  return values;
}

// Joins the rows into one flat list, so the row length must come from bitStringDimensions().
// Digits 2 to 9 keep their value and other characters count as 0.
std::vector<int32_t> U::splitBitString(const std::string& text) {
  std::vector<int32_t> bits;
  for (const std::string& line : split(text, '\n')) {
    for (char c : line) bits.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return bits;
}

// The width is taken from the first line alone. Two lines of three characters give {3, 2}; a
// single line gives {0, 0}.
std::pair<int32_t, int32_t> U::bitStringDimensions(const std::string& text) {
  std::vector<std::string> lines = split(text, '\n');
  if (lines.size() < 2) return {0, 0};
  const auto width = static_cast<int32_t>(lines[0].size());
  return {width >= 2 ? width : 0, static_cast<int32_t>(lines.size())};
}

// The table is indexed by x first, each shifted by one: x 1, y -1 reads kNames[2][0], NE, so
// negative y is north. An x out of range is answered before y is looked at.
std::string U::dirStr(int32_t x, int32_t y) {
  static const char* const kNames[3][3] = {{"NW", "W", "SW"}, {"N", "NONE", "S"}, {"NE", "E", "SE"}};
  if (x < -1 || x > 1) return "NONE";
  if (y < -1 || y > 1) return "";
  return kNames[x + 1][y + 1];
}

// A name without an entry comes back in upper case: lbracket gives [, while a gives A.
std::string U::getShortTextFromBkKeyText(const std::string& name) {
  const std::string key = upper(name);
  auto found = keyToShort().find(key);
  return found == keyToShort().end() ? key : found->second;
}

// Works like getShortTextFromBkKeyText() in the other direction: dn gives DOWN, and an unknown
// code returns in upper case.
std::string U::getBkKeyTextFromShortText(const std::string& code) {
  const std::string key = upper(code);
  auto found = shortToKey().find(key);
  return found == shortToKey().end() ? key : found->second;
}

}  // namespace brindlekit
