/*
 * Breaks map text into lines, lines into cells and cells into 32-bit numbers, each stage working
 * on what the one before returned. The stages share no state. Lines and cells are views into the
 * caller's text, not copies, so that text must outlive them. A cell without a number comes back as
 * nothing instead of throwing, and badCellMessage can then word the error with its row and column.
 */
#include "brindlekit/tile/BkTilemapCSV.h"

namespace brindlekit {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view line, bool front, bool back) {
  while (front && !line.empty() && isBlank(line.front())) line.remove_prefix(1);
  while (back && !line.empty() && isBlank(line.back())) line.remove_suffix(1);
  return line;
}

int32_t hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::string_view> BkTilemapCSV::splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  bool afterBreak = false;
  // The outer blanks of the whole text have no break beside them and stay: lines " 1 " and " 2 "
  // yield " 1" and "2 ".
  auto keep = [&](size_t end) {
    // Blanks only go with a line break next to them.
    std::string_view line = trimBlanks(text.substr(start, end - start), afterBreak, end < text.size());
    if (!line.empty()) lines.push_back(line);
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    keep(i);
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
    afterBreak = true;
  }
  keep(text.size());
  return lines;
}

std::optional<int32_t> BkTilemapCSV::parseCell(std::string_view cell) {
  uint32_t value = 0;
  // A hex digit must follow the prefix: "0xg" falls through and reads as decimal 0, and so does
  // "0x10" behind a blank or a sign.
  if (cell.size() > 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X') && hexDigit(cell[2]) >= 0) {
    for (size_t i = 2; i < cell.size() && hexDigit(cell[i]) >= 0; ++i) value = value * 16 + hexDigit(cell[i]);
    return static_cast<int32_t>(value);
  }
  size_t i = 0;
  while (i < cell.size() && isBlank(cell[i])) ++i;
  bool negative = false;
  if (i < cell.size() && (cell[i] == '-' || cell[i] == '+')) negative = cell[i++] == '-';
  const size_t firstDigit = i;
  for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) value = value * 10 + (cell[i] - '0');
  if (i == firstDigit) return std::nullopt;
  // Negating as unsigned lets "-2147483648" through without signed overflow.
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string BkTilemapCSV::badCellMessage(int32_t row, int32_t column, std::string_view cell) {
  return "String in row " + std::to_string(row) + ", column " + std::to_string(column) +
         " is not a valid integer: \"" + std::string(cell) + "\"";
}

std::vector<std::string_view> BkTilemapCSV::splitCells(std::string_view line) {
  // Only one comma goes: "1,2,," still ends in an empty cell. An empty line gives one empty cell.
  if (!line.empty() && line.back() == ',') line.remove_suffix(1);
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start)) {
    cells.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

}  // namespace brindlekit
