#pragma once
// Reads a sprite-sheet packer list: one "name = x y width height" line per frame.
#include <string_view>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkSpriteSheetPackerReader {
 public:
  // Blank lines are skipped and numbers may be separated by any run of blanks. Throws
  // rt::Error, naming the line, for a line without "=", without exactly four integers
  // after it, or with a negative width or height.
  static BkAtlasRecords read(std::string_view text);
};

}  // namespace brindlekit
