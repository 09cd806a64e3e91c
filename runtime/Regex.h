#pragma once
// Regular expressions (PCRE2, UTF-8). Options are letters: "i" ignore case,
// "g" global (replace and split act on every match, else the first), "m"
// multi-line, "s" dot matches newlines, "u" is accepted (UTF-8 is always on).
// Positions and lengths count bytes, like every string index in the runtime.
//
//   rt::Regex number("([0-9]+)x([0-9]+)", "");
//   if (number.match("size 16x32")) number.matched(2);  // "32"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Regex {
 public:
  // Throws rt::Error "Invalid regular expression <pattern> at offset N: <reason>".
  Regex(std::string_view pattern, std::string_view options = "");
  ~Regex();
  Regex(Regex&& other) noexcept;
  Regex& operator=(Regex&& other) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // Searches the whole text; remembers the match for the accessors below.
  bool match(std::string_view text);
  // Searches text from `pos` for at most `length` bytes (the rest when absent);
  // positions of the match stay relative to the whole text.
  bool matchSub(std::string_view text, size_t pos, std::optional<size_t> length = std::nullopt);

  // Group n of the last match ("" for a group that did not take part);
  // throws when there is no match or no such group.
  std::string matched(int group) const;
  std::string matchedLeft() const;
  std::string matchedRight() const;
  // Byte position and length of the whole last match.
  size_t matchedPos() const;
  size_t matchedLength() const;

  // Pieces between matches (all matches with "g", else only the first).
  std::vector<std::string> split(std::string_view text);
  // `by` may name groups as $1..$9; "$$" is a dollar sign.
  std::string replace(std::string_view text, std::string_view by);

  // The pattern as it was written.
  const std::string& source() const noexcept { return source_; }

 private:
  bool search(std::string_view text, size_t start, size_t end);
  // Searches the text already held in subject_ (loops over one text copy it once).
  // `subjectChecked`: subject_ was already found to be valid UTF-8.
  bool searchSubject(size_t start, size_t end, bool subjectChecked = false);
  void requireMatch() const;
  size_t groupCount() const;

  struct Compiled;
  Compiled* compiled_ = nullptr;
  bool global_ = false;
  std::string source_;
  std::string subject_;  // the text of the last match, which accessors read
  std::vector<std::pair<size_t, size_t>> groups_;  // (start, end); npos when unset
  bool hasMatch_ = false;
};

}  // namespace rt
