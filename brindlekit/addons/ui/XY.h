#pragma once
// The axis of a stick a multi-input reads.
#include <cstdint>

namespace brindlekit {

enum class XY : int32_t { X, Y };

}  // namespace brindlekit
