#pragma once

#include <cstdint>

namespace display {

// The renderer's copy of a bitmap's pixels (a GL texture). Owned by the bitmap so
// it goes away with it; `uploadedVersion` tells the renderer when to re-upload.
class TextureHandle {
 public:
  virtual ~TextureHandle() = default;
  uint64_t uploadedVersion = 0;
};

}  // namespace display
