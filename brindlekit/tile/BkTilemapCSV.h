#pragma once
// Reads the numbers of a tile map written as comma-separated text: one line
// per row (any line break, blanks and tabs around it ignored, empty lines
// dropped), an optional trailing comma per line, the width taken from the
// first line. Longer lines are cut to that width; a shorter line fails at
// its first missing column.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindlekit {

class BkTilemapCSV {
 public:
  // The kept lines of the text.
  static std::vector<std::string_view> splitLines(std::string_view text);
  // Leading blanks, a sign and decimal digits; "0x"/"0X" right at the start
  // of the cell reads hexadecimal. The rest of the cell is ignored. Nothing
  // when no number starts. Values wrap to 32 bits.
  static std::optional<int32_t> parseCell(std::string_view cell);
  // The message of a cell that holds no number.
  static std::string badCellMessage(int32_t row, int32_t column, std::string_view cell);
  // The cells of one line, after its trailing comma is dropped.
  static std::vector<std::string_view> splitCells(std::string_view line);
};

}  // namespace brindlekit
