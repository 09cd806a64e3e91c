#pragma once
// Decoded pixels: 8-bit RGBA rows, top row first, not premultiplied.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace host {

class Image : public rt::Object {
 public:
  Image(int width, int height, std::vector<uint8_t> rgba);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  std::vector<uint8_t>& pixels() { return rgba_; }
  // The pixel at (x, y) as 0xAARRGGBB.
  uint32_t argbAt(int x, int y) const;

  // The largest image decodePng accepts: a side no texture can exceed, and
  // 256 MB of pixels in all.
  static constexpr uint32_t kMaxSide = 16384;
  static constexpr uint64_t kMaxPixels = uint64_t(8192) * 8192;

  // Decodes PNG data; throws rt::Error naming `origin` when it is not a PNG,
  // is damaged or claims a size beyond the limits above. Its chunks are
  // checked and trimmed first (PngChunks), so the cost stays bounded.
  static rt::Ref<Image> decodePng(const std::vector<uint8_t>& bytes, const std::string& origin);
  // The same decode (and the same errors) straight into straight-alpha words
  // 0xAARRGGBB, row by row, which is how bitmaps hold their pixels. Creates no
  // object, so it may run on any thread.
  static std::vector<uint32_t> decodePngArgb(const std::vector<uint8_t>& bytes, const std::string& origin,
                                             int& width, int& height);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
};

}  // namespace host
