#pragma once
#include <cstdint>

namespace brindlekit {

// Where the game sits horizontally inside the window.
enum class BkHorizontalAlign : int32_t { LEFT = 0, CENTER = 1, RIGHT = 2 };

}  // namespace brindlekit
