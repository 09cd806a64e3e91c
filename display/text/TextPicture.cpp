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

void TextPicture::addUnderline(int begin, int end, int y, uint32_t rgb) {
  if (end > begin) marks_.push_back(Mark{begin, y, end - begin, 0, rgb, nullptr});
}

void TextPicture::paint(BitmapData& target) const {
  // A picture that changes size paints into the same bitmap, resized within
  // the pixel storage it already has.
  if (target.width() != width_ || target.height() != height_) target.resize(width_, height_);
  paintRows(target, Rows{0, height_});
}

void TextPicture::paintRows(BitmapData& target, Rows rows) const {
  rows.top = std::max(rows.top, 0);
  rows.bottom = std::min(rows.bottom, std::min(height_, target.height()));
  if (rows.empty()) return;
  const int bandHeight = rows.bottom - rows.top;
  target.fillRect(Rectangle(0, rows.top, width_, bandHeight), fill_);
  if (frameColor_) {
    const uint32_t c = 0xFF000000 | *frameColor_;
    if (rows.top == 0) target.fillRect(Rectangle(0, 0, width_, 1), c);
    if (rows.bottom == height_) target.fillRect(Rectangle(0, height_ - 1, width_, 1), c);
    target.fillRect(Rectangle(0, rows.top, 1, bandHeight), c);
    target.fillRect(Rectangle(width_ - 1, rows.top, 1, bandHeight), c);
  }
  paintMarks(target, rows);
}

void TextPicture::paintGlyphs(BitmapData& target) const { paintMarks(target, Rows{0, target.height()}); }

void TextPicture::paintMarks(BitmapData& target, Rows rows) const {
  uint32_t* pixels = target.mutablePixels();
  if (!pixels) return;
  const int tw = target.width();
  const int top = std::max(rows.top, 0), bottom = std::min(rows.bottom, target.height());
  for (const Mark& mark : marks_) {
    // Each mark is clipped once; its pixels inside are blended without checks.
    const int rowFrom = std::max(top, mark.top), rowTo = std::min(bottom, mark.top + markRows(mark));
    const int colFrom = std::max(0, mark.left), colTo = std::min(tw, mark.left + mark.width);
    if (rowFrom >= rowTo || colFrom >= colTo) continue;
    for (int y = rowFrom; y < rowTo; ++y) {
      uint32_t* out = pixels + static_cast<std::size_t>(y) * tw;
      const uint8_t* coverage =
          mark.coverage ? mark.coverage->data() + static_cast<std::size_t>(y - mark.top) * mark.width : nullptr;
      for (int x = colFrom; x < colTo; ++x) {
        const uint32_t c = coverage ? coverage[x - mark.left] : 255u;
        if (c != 0) out[x] = pixel::blendOver(out[x], (c << 24) | mark.rgb);
      }
    }
  }
  target.markDirty();
}

bool TextPicture::sameMark(const Mark& a, const Mark& b) const {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.rows == b.rows && a.rgb == b.rgb &&
         a.coverage == b.coverage;
}

std::optional<TextPicture::Rows> TextPicture::rowsDifferingFrom(const TextPicture& before) const {
  if (width_ != before.width_ || height_ != before.height_ || fill_ != before.fill_ ||
      frameColor_ != before.frameColor_) {
    return std::nullopt;
  }
  const std::vector<Mark>& now = marks_;
  const std::vector<Mark>& old = before.marks_;
  size_t start = 0;
  while (start < now.size() && start < old.size() && sameMark(now[start], old[start])) ++start;
  size_t endNow = now.size(), endOld = old.size();
  while (endNow > start && endOld > start && sameMark(now[endNow - 1], old[endOld - 1])) {
    --endNow;
    --endOld;
  }
  Rows rows{height_, 0};
  auto take = [&rows](const Mark& mark) {
    rows.top = std::min(rows.top, mark.top);
    rows.bottom = std::max(rows.bottom, mark.top + markRows(mark));
  };
  for (size_t i = start; i < endNow; ++i) take(now[i]);
  for (size_t i = start; i < endOld; ++i) take(old[i]);
  rows.top = std::max(rows.top, 0);
  rows.bottom = std::min(rows.bottom, height_);
  if (rows.empty()) return Rows{0, 0};
  return rows;
}

}  // namespace display
