#pragma once
// How the UI cursor orders a list of widgets: by position (rows top to
// bottom, each left to right) or by the widgets' ids.
#include <cstdint>

namespace brindlekit {

enum class SortMethod : int32_t { XY = 0, ID = 1 };

}  // namespace brindlekit
