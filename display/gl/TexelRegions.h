#pragma once

namespace display {

// Where a texture's texels show, found while it is uploaded: the bounds of
// the texels with any alpha (empty when none has), and the longest run of
// rows whose texels all have full alpha (empty when no row has).
struct TexelRegions {
  int visibleLeft = 0, visibleTop = 0, visibleRight = 0, visibleBottom = 0;  // right and bottom exclusive
  int solidTop = 0, solidBottom = 0;                                         // bottom exclusive
};
}  // namespace display
