#pragma once
// The render path, fixed for the whole run once BkG::init has chosen it.
#include <cstdint>

namespace brindlekit {

enum class BkRenderMethod : int32_t {
  // Batched textured quads and triangles through the hardware context.
  DRAW_TILES = 0,
  // Software copying into each camera's bitmap.
  BLITTING = 1,
};

}  // namespace brindlekit
