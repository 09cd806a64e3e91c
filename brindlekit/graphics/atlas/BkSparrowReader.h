#pragma once
// Reads a Sparrow-style XML atlas: a root element holding one "SubTexture"
// element per frame, with region, optional trim box, rotation and flips.
#include <string_view>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkSparrowReader {
 public:
  // Throws rt::Error on text that is not well-formed XML, on a document without a
  // root element and on a SubTexture missing a required attribute (the message names
  // the first one missing, e.g. "SubTexture is missing attribute height"). A SubTexture
  // whose region is not a number or has a negative size is left out with a message
  // naming `origin` and the entry (its frame would carry NaN into its texture
  // coordinates); the other frames are read.
  static BkAtlasRecords read(std::string_view xml, const std::string& origin = "atlas");
};

}  // namespace brindlekit
