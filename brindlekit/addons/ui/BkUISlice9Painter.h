#pragma once
// Paints a source picture at any size by the nine-slice rule: slice lines
// [x1, y1, x2, y2] cut it into nine sections; the corners keep their size,
// the edges stretch (or repeat, by the tile bits) along their side and the
// centre does both. The buttons' frame strips are built from it.
#include <cstdint>
#include <vector>

#include "display/BitmapData.h"

namespace brindlekit {

class BkUISlice9Painter {
 public:
  static constexpr int32_t TILE_NONE = 0x00;
  static constexpr int32_t TILE_V = 0x01;
  static constexpr int32_t TILE_H = 0x10;

  BkUISlice9Painter() = delete;
  // A new width × height picture (at least 1 × 1). Slice lines outside the
  // source are clamped to it; a missing line counts as 0.
  static rt::Ref<display::BitmapData> paint(const display::BitmapData& source, int32_t width, int32_t height,
                                            const std::vector<int32_t>& slices, int32_t tile = TILE_NONE,
                                            bool smooth = false);
};

}  // namespace brindlekit
