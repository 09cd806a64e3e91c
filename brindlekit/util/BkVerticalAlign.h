#pragma once
#include <cstdint>

namespace brindlekit {

// Where the game sits vertically inside the window.
enum class BkVerticalAlign : int32_t { TOP = 0, CENTER = 1, BOTTOM = 2 };

}  // namespace brindlekit
