#pragma once
// Which part of a bitmap a wave effect moves: all of it, the part before its
// centre (fading out towards it) or the part after it (fading in).
#include <cstdint>

namespace brindlekit {

enum class BkWaveMode : int32_t { ALL = 0, START = 1, END = 2 };

// HORIZONTAL shifts rows sideways, VERTICAL shifts columns up and down.
enum class BkWaveDirection : int32_t { HORIZONTAL = 0, VERTICAL = 1 };

}  // namespace brindlekit
