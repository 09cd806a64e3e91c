/*
 * Turns a plain text list into atlas records, one per non-blank line, in the order of the text.
 * Each line is trimmed and cut at its first "=": the left part becomes the name and the right part
 * goes to readRegion, which yields x, y, width and height. One bad line ends the whole read with
 * an error built by lineError.
 */
#include "brindlekit/graphics/atlas/BkSpriteSheetPackerReader.h"

#include <array>

#include "brindlekit/graphics/atlas/BkAtlasText.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

std::string lineError(size_t lineNumber, std::string_view line, const char* problem) {
  return "Sprite sheet list line " + std::to_string(lineNumber) + " " + problem + ": \"" +
         std::string(line) + "\"";
}

bool isWholeDecimal(std::string_view piece) {
  // The piece must not be empty, as its first character is read at once; readRegion passes runs of
  // at least one non-blank character.
  size_t i = (piece[0] == '-' || piece[0] == '+') ? 1 : 0;
  if (i == piece.size()) return false;
  for (; i < piece.size(); ++i) {
    if (piece[i] < '0' || piece[i] > '9') return false;
  }
  return true;
}

// Reads exactly four blank-separated integers.
bool readRegion(std::string_view text, std::array<int32_t, 4>& values) {
  size_t count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && BkAtlasText::isBlank(text[i])) ++i;
    if (i == text.size()) break;
    size_t end = i;
    while (end < text.size() && !BkAtlasText::isBlank(text[end])) ++end;
    std::string_view piece = text.substr(i, end - i);
    auto value = BkAtlasText::parseInt(piece);
    // A fifth number fails here, before it could be written past the array. isWholeDecimal turns
    // down a piece such as "12px" whatever parseInt makes of it.
    if (count == values.size() || !value || !isWholeDecimal(piece)) return false;
    values[count++] = *value;
    i = end;
  }
  return count == values.size();
}

}  // namespace

BkAtlasRecords BkSpriteSheetPackerReader::read(std::string_view text) {
  BkAtlasRecords records;
  std::string_view body = BkAtlasText::trim(text);
  if (body.empty()) return records;
  auto lines = BkAtlasText::split(body, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = BkAtlasText::trim(lines[i]);
    if (line.empty()) continue;
    // The first "=" counts, so "a=b = 1 2 3 4" fails: "b" is not an integer.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) throw rt::Error(lineError(i + 1, line, "has no \"=\""));
    std::array<int32_t, 4> region{};
    if (!readRegion(line.substr(equals + 1), region)) {
      throw rt::Error(lineError(i + 1, line, "does not end in four integers"));
    }
    if (region[2] < 0 || region[3] < 0) throw rt::Error(lineError(i + 1, line, "has a negative size"));
    BkAtlasRecord record;
    record.name = std::string(BkAtlasText::trim(line.substr(0, equals)));
    record.x = region[0];
    record.y = region[1];
    record.width = region[2];
    record.height = region[3];
    // The list carries no trim data, so the source is as large as the region.
    record.sourceWidth = region[2];
    record.sourceHeight = region[3];
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace brindlekit
