#pragma once
// How a layout value is rounded (a layout's "round" attribute).
#include <cstdint>

namespace brindlekit {

enum class Rounding : int32_t { Floor, Ceil, Round, None };

}  // namespace brindlekit
