#pragma once
// Scaled copies of cached images for resized UI sprites. A copy is drawn
// once and kept in the engine's graphics cache under a key made from the
// source key and the size, so sprites resized alike share it.
#include <string>

namespace brindlekit {

class BkUIScaledImages {
 public:
  BkUIScaledImages() = delete;
  // The cache key of `sourceKey` scaled to width × height (whole pixels, at
  // least 1), drawn on first use; empty when the source cannot be found.
  static std::string load(const std::string& sourceKey, double width, double height, bool smooth = true);
  static std::string keyOf(const std::string& sourceKey, int width, int height);
};

}  // namespace brindlekit
