#pragma once
// Reads a one-page libGDX texture pack: a header (image name, optional "size:",
// "format:", "filter:", "repeat:") followed by seven lines per region.
#include <optional>
#include <string_view>

#include "brindlekit/graphics/atlas/BkAtlasRecord.h"

namespace brindlekit {

class BkLibGdxReader {
 public:
  struct Dimensions {
    std::optional<int32_t> x;
    std::optional<int32_t> y;
  };

  // Throws rt::Error when lines are left over after the last whole entry: a truncated
  // pack (or a second page) would otherwise lose frames without a word.
  static BkAtlasRecords read(std::string_view text);

  // The two numbers of a "key: a, b" line; either is absent when its text holds none.
  static Dimensions getDimensions(std::string_view line);
};

}  // namespace brindlekit
