#include "display/text/TextPicture.h"

#include <algorithm>

#include "display/BitmapData.h"
#include "display/PixelOps.h"
#include "display/geom/Rectangle.h"

namespace display {

void TextPicture::reset(int width, int height, uint32_t fill, std::optional<uint32_t> frameColor) {
  width_ = width;
  height_ = height;
  fill_ = fill;
  frameColor_ = frameColor;
  marks_.clear();
}

void TextPicture::addGlyph(int left, int top, int width, int rows, uint32_t rgb, Coverage coverage) {
  marks_.push_back(Mark{left, top, width, rows, rgb, std::move(coverage)});
}

void TextPicture::addUnderline(int begin, int end, int y, uint32_t rgb) {
  if (end > begin) marks_.push_back(Mark{begin, y, end - begin, 0, rgb, nullptr});
}

void TextPicture::paint(BitmapData& target) const {
  // A picture that changes size paints into the same bitmap, resized within
  // the pixel storage it already has.
  if (target.width() != width_ || target.height() != height_) target.resize(width_, height_);
  target.fillRect(target.rect(), fill_);
  if (frameColor_) {
    const uint32_t c = 0xFF000000 | *frameColor_;
    target.fillRect(Rectangle(0, 0, width_, 1), c);
    target.fillRect(Rectangle(0, height_ - 1, width_, 1), c);
    target.fillRect(Rectangle(0, 0, 1, height_), c);
    target.fillRect(Rectangle(width_ - 1, 0, 1, height_), c);
  }
  paintGlyphs(target);
}

void TextPicture::paintGlyphs(BitmapData& target) const {
  uint32_t* pixels = target.mutablePixels();
  if (!pixels) return;
  const int tw = target.width(), th = target.height();
  auto plot = [&](int x, int y, uint32_t rgb, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= tw || y >= th || coverage == 0) return;
    uint32_t& out = pixels[static_cast<std::size_t>(y) * tw + x];
    out = pixel::blendOver(out, (uint32_t(coverage) << 24) | rgb);
  };
  for (const Mark& mark : marks_) {
    if (!mark.coverage) {
      for (int x = std::max(mark.left, 0); x < std::min(mark.left + mark.width, tw); ++x) plot(x, mark.top, mark.rgb, 255);
      continue;
    }
    const uint8_t* coverage = mark.coverage->data();
    for (int row = 0; row < mark.rows; ++row) {
      for (int col = 0; col < mark.width; ++col) plot(mark.left + col, mark.top + row, mark.rgb, *coverage++);
    }
  }
  target.markDirty();
}

}  // namespace display
