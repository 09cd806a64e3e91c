#pragma once
// Text operations with the rules game data relies on. Strings are UTF-8 and
// every index and length here counts bytes (UTF-8 code units), not characters;
// game data is ASCII where it is indexed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class StringTools {
 public:
  // Keeps empty pieces: split("a,,b", ",") is {"a", "", "b"}, split("", ",") is
  // {""}. An empty separator splits into single bytes.
  static std::vector<std::string> split(std::string_view text, std::string_view separator);
  static std::string join(const std::vector<std::string>& pieces, std::string_view separator);

  // Strip characters 9 to 13 and 32.
  static std::string trim(std::string_view text);
  static std::string ltrim(std::string_view text);
  static std::string rtrim(std::string_view text);

  // `length` bytes from `pos`. A negative pos counts from the end (clamped to
  // 0); a pos past the end gives ""; no length, or one running past the end,
  // takes the rest; a negative length counts back from the end like pos.
  static std::string substr(std::string_view text, int pos, std::optional<int> length = std::nullopt);
  // Bytes from start up to (not including) end. Negative indices count as 0,
  // both are clamped to the length, and swapped when start > end.
  static std::string substring(std::string_view text, int start, std::optional<int> end = std::nullopt);

  // -1 when absent; `from` is clamped to the text.
  static int indexOf(std::string_view text, std::string_view needle, int from = 0);
  static int lastIndexOf(std::string_view text, std::string_view needle);
  // "" / no value outside the text.
  static std::string charAt(std::string_view text, int index);
  static std::optional<int> charCodeAt(std::string_view text, int index);

  // Every occurrence; an empty `from` leaves the text unchanged.
  static std::string replace(std::string_view text, std::string_view from, std::string_view to);
  static bool startsWith(std::string_view text, std::string_view prefix) noexcept;
  static bool endsWith(std::string_view text, std::string_view suffix) noexcept;
  // ASCII letters only; other bytes (and so UTF-8 sequences) are kept.
  static std::string toLowerCase(std::string_view text);
  static std::string toUpperCase(std::string_view text);
};

}  // namespace rt
