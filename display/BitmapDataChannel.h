#pragma once

#include <cstdint>

namespace display {

// A colour channel of a bitmap, as copyChannel names them.
enum class BitmapDataChannel : uint32_t {
  Red = 1,
  Green = 2,
  Blue = 4,
  Alpha = 8,
};

}  // namespace display
