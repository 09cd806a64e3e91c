#pragma once
// The tile description of a "tiles" transition: the tile picture (none: the
// built-in diamond strip) cut into frames of width x height, animated at
// frameRate (40 when absent).
#include <cstdint>
#include <optional>

#include "brindlekit/graphics/BkGraphicAsset.h"

namespace brindlekit {

struct TransitionTileData {
  BkGraphicAsset asset;
  std::optional<int32_t> width;
  std::optional<int32_t> height;
  std::optional<int32_t> frameRate;
};

}  // namespace brindlekit
