#pragma once
// Reads a TexturePacker JSON atlas, in its array form ("frames": [ {"filename": …} ])
// or its hash form ("frames": { name: {…} }).
#include <string_view>

#include <rapidjson/document.h>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkTexturePackerJsonReader {
 public:
  // Throws rt::Error on text that is not JSON, and on a frame entry that lacks its
  // "frame", "sourceSize" or "spriteSourceSize" object or holds a non-number where a
  // number belongs. A missing "frames" (or one that is neither array nor object) is an
  // atlas without frames.
  static BkAtlasRecords read(std::string_view json);
  static BkAtlasRecords read(const rapidjson::Value& document);

  // One entry: its name (none for an array element without "filename") and its data.
  static BkAtlasRecord readEntry(const std::optional<std::string>& name,
                                 const rapidjson::Value& data);
};

}  // namespace brindlekit
