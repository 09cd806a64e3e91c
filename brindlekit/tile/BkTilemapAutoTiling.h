#pragma once
// How a tile map turns "filled" and "empty" tiles into edge, corner and
// centre pieces: not at all, from four neighbours (16 pieces; ALT adds four
// inner corners) or from eight neighbours (47 pieces).
#include <cstdint>

namespace brindlekit {

enum class BkTilemapAutoTiling : int32_t {
  OFF = 0,
  AUTO = 1,
  ALT = 2,
  FULL = 3,
};

}  // namespace brindlekit
