#pragma once
// Where a drop-down list opens: by the room left below the header, or always
// below, or always above.
#include <cstdint>

namespace brindlekit {

enum class BkUIDropDownMenuDropDirection : int32_t { Automatic = 0, Down = 1, Up = 2 };

}  // namespace brindlekit
