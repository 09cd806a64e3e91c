#pragma once
// Which diagonal steps a tile-map path search may take. The rule travels as a
// plain integer; any value other than these acts as FREE_DIAGONALS.
#include <cstdint>

namespace brindlekit {

enum class BkTilePathDiagonals : int32_t {
  // Orthogonal steps only.
  NO_DIAGONALS = 0,
  // A diagonal step onto any free tile not reached yet.
  FREE_DIAGONALS = 1,
  // As FREE_DIAGONALS, and neither orthogonal tile beside the step is solid.
  CLEAR_DIAGONALS = 2,
};

}  // namespace brindlekit
