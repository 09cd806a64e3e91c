#pragma once
// Reads a Sparrow-style XML atlas: a root element holding one "SubTexture"
// element per frame, with region, optional trim box, rotation and flips.
#include <string_view>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkSparrowReader {
 public:
  // Throws rt::Error on text that is not well-formed XML, on a document without a
  // root element, on a SubTexture missing a required attribute (the message names the
  // first one missing, e.g. "SubTexture is missing attribute height") and on a region
  // that is not a number or has a negative size (an unreadable frame would otherwise
  // carry NaN into its texture coordinates).
  static BkAtlasRecords read(std::string_view xml);
};

}  // namespace brindlekit
