#pragma once
// Reads a TexturePacker XML atlas: every child element of the root is one frame,
// with "n", "x", "y", "w", "h", "r" and the trim attributes "oX", "oY", "oW", "oH".
#include <string_view>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkTexturePackerXmlReader {
 public:
  // Missing attributes read as absent (0, or no name). Throws rt::Error on text that
  // is not well-formed XML or has no root element.
  static BkAtlasRecords read(std::string_view xml);
};

}  // namespace brindlekit
