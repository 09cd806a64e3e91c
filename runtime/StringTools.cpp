/*
 * Byte-wise text helpers that keep no state and return new strings rather than views into their
 * input. Replacement is built from split and join, and trimming both ends from the two one-sided
 * trims. Index arguments are clamped or checked before the text is touched, so odd positions give
 * short or empty results instead of exceptions.
 */
#include "runtime/StringTools.h"

#include <algorithm>

#include "runtime/Std.h"

namespace rt {

std::vector<std::string> StringTools::split(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (separator.empty()) {
    for (char c : text) pieces.emplace_back(1, c);
    return pieces;
  }
  size_t start = 0;
  // Matches are taken left to right and don't overlap: "aaa" split by "aa" finds one match at 0,
  // resumes at 2 and gives {"", "a"}.
  for (size_t found; (found = text.find(separator, start)) != std::string_view::npos;
       start = found + separator.size()) {
    pieces.emplace_back(text.substr(start, found - start));
  }
  // When the text ends with a separator, start equals its size here, which substr accepts, and the
  // last piece is empty.
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::string StringTools::join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += separator;
    text += pieces[i];
  }
  return text;
}

std::string StringTools::ltrim(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && Std::isSpace(text[start])) ++start;
  return std::string(text.substr(start));
}

std::string StringTools::rtrim(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && Std::isSpace(text[end - 1])) --end;
  return std::string(text.substr(0, end));
}

// The temporary from rtrim lives until the full expression ends, so the view ltrim reads stays
// valid while it makes its copy.
std::string StringTools::trim(std::string_view text) { return ltrim(rtrim(text)); }

std::string StringTools::substr(std::string_view text, int pos, std::optional<int> length) {
  const long size = static_cast<long>(text.size());
  long start = pos < 0 ? std::max(0L, size + pos) : static_cast<long>(pos);
  if (start >= size) return "";
  long count = size - start;
  if (length) {
    // For "abcdef" with pos 1 and length -2, wanted is 6 - 2 - 1 = 3, giving "bcd". If the end
    // falls before start, wanted is negative and the clamp makes it 0.
    long wanted = *length < 0 ? size + *length - start : static_cast<long>(*length);
    count = std::clamp(wanted, 0L, count);
  }
  return std::string(text.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

std::string StringTools::substring(std::string_view text, int start, std::optional<int> end) {
  const long size = static_cast<long>(text.size());
  long from = std::clamp(static_cast<long>(start), 0L, size);
  long to = end ? std::clamp(static_cast<long>(*end), 0L, size) : size;
  if (from > to) std::swap(from, to);
  return std::string(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

int StringTools::indexOf(std::string_view text, std::string_view needle, int from) {
  size_t start = static_cast<size_t>(std::clamp(from, 0, static_cast<int>(text.size())));
  size_t found = text.find(needle, start);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int StringTools::lastIndexOf(std::string_view text, std::string_view needle) {
  // An empty needle matches at the very end, so the result is then the text's length, not -1.
  size_t found = text.rfind(needle);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

std::string StringTools::charAt(std::string_view text, int index) {
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return "";
  return std::string(1, text[static_cast<size_t>(index)]);
}

std::optional<int> StringTools::charCodeAt(std::string_view text, int index) {
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return std::nullopt;
  // Going through unsigned char keeps bytes above 127 positive where char is signed: byte 0xC3
  // gives 195, not -61.
  return static_cast<unsigned char>(text[static_cast<size_t>(index)]);
}

std::string StringTools::replace(std::string_view text, std::string_view from, std::string_view to) {
  // Without this check, split would cut the text into single bytes and join would put `to` between
  // them, turning "abc" into "a-b-c" for "-".
  if (from.empty()) return std::string(text);
  return join(split(text, from), to);
}

bool StringTools::startsWith(std::string_view text, std::string_view prefix) noexcept {
  return text.starts_with(prefix);
}

bool StringTools::endsWith(std::string_view text, std::string_view suffix) noexcept {
  return text.ends_with(suffix);
}

std::string StringTools::toLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string StringTools::toUpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace rt
