#pragma once
// Axes an operation applies to.
#include <cstdint>

namespace brindlekit {

enum class BkAxes : int32_t { X = 0, Y = 1, XY = 2 };

}  // namespace brindlekit
