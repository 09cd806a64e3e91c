#pragma once
// The kind of a draw item: a batch of quads or a batch of triangles.
#include <cstdint>

namespace brindlekit {

enum class BkDrawItemType : int32_t { TILES = 0, TRIANGLES = 1 };

}  // namespace brindlekit
