/*
 * Small text helpers for the atlas readers. Numbers go to the runtime's own parsers, while
 * trimming and splitting return views into the caller's text, which must outlive them.
 */
#include "brindlekit/graphics/atlas/BkAtlasText.h"

#include "runtime/Std.h"

namespace brindlekit {

std::optional<int32_t> BkAtlasText::parseInt(std::string_view text) { return rt::Std::parseInt(text); }

double BkAtlasText::parseFloat(std::string_view text) { return rt::Std::parseFloat(text); }

// Text made only of blanks gives an empty view, since both scans stop where they meet.
std::string_view BkAtlasText::trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> BkAtlasText::split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // Runs one step past the end so the last piece is closed too: "a,,b" gives "a", "" and "b".
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

}  // namespace brindlekit
