#pragma once
// The direction of a toolkit line.
#include <cstdint>

namespace brindlekit {

enum class LineAxis : int32_t { HORIZONTAL = 0, VERTICAL = 1 };

}  // namespace brindlekit
