/*
 * Builds a resized picture from nine sections of a source. paint cuts both axes into three spans
 * with the same helper, then pairs each column with each row and draws that section into a new
 * clear picture. Sections go to stretch unless a tile bit applies to their column or row, in which
 * case repeat draws them piece by piece. Empty sections are skipped before either helper runs, and
 * both rely on that because they divide or step by span sizes.
 */
#include "brindlekit/addons/ui/BkUISlice9Painter.h"

#include <algorithm>

#include "display/geom/Matrix.h"
#include "display/geom/Rectangle.h"

namespace brindlekit {

namespace {

// A run of pixels along one axis: its first pixel and its length.
struct Span {
  int32_t from;
  int32_t size;
};

// Source spans [0, a), [a, b), [b, total) and their target spans, the outer
// two at their own size (shrunk evenly when the target is smaller).
void spans(int32_t total, int32_t a, int32_t b, int32_t target, Span source[3], Span dest[3]) {
  // The second line is clamped from the first, so lines in the wrong order give an empty middle
  // instead of a negative size.
  a = std::clamp(a, 0, total);
  b = std::clamp(b, a, total);
  source[0] = {0, a};
  source[1] = {a, b - a};
  source[2] = {b, total - b};
  int32_t first = a;
  int32_t last = total - b;
  // With a source 30 wide cut at 10 and 20, a target of 100 gives spans of 10, 80 and 10. A target
  // of 15 is too small for both ends: the share is 0.75, the first end becomes 7, the last takes
  // the remaining 8 and the middle is empty.
  if (first + last > target) {
    const double share = target / static_cast<double>(std::max(first + last, 1));
    first = static_cast<int32_t>(first * share);
    last = target - first;
  }
  dest[0] = {0, first};
  dest[1] = {first, target - first - last};
  dest[2] = {target - last, last};
}

// Moves the section to the origin, scales it there and moves it to its place. Source 10 to 20
// going to target 10 to 90 scales by 8, so pixel 20 maps to 10, then 80, then 90. The rectangle
// stops the rest of the source from being drawn over neighbouring sections.
void stretch(display::BitmapData& target, const display::BitmapData& source, const Span& sx, const Span& sy,
             const Span& dx, const Span& dy, bool smooth) {
  display::Matrix matrix;
  matrix.translate(-sx.from, -sy.from);
  matrix.scale(static_cast<double>(dx.size) / sx.size, static_cast<double>(dy.size) / sy.size);
  matrix.translate(dx.from, dy.from);
  target.draw(source, matrix, std::nullopt, std::nullopt, display::Rectangle(dx.from, dy.from, dx.size, dy.size),
              smooth);
}

void repeat(display::BitmapData& target, const display::BitmapData& source, const Span& sx, const Span& sy,
            const Span& dx, const Span& dy, bool tileH, bool tileV) {
  // A direction that does not repeat steps by its whole target length, so its loop runs once.
  const int32_t stepX = tileH ? sx.size : dx.size;
  const int32_t stepY = tileV ? sy.size : dy.size;
  for (int32_t y = 0; y < dy.size; y += stepY) {
    for (int32_t x = 0; x < dx.size; x += stepX) {
      // The last piece is cut to fit: a 16-pixel tile across 40 pixels gives pieces of 16, 16 and
      // 8.
      const int32_t w = std::min(stepX, dx.size - x);
      const int32_t h = std::min(stepY, dy.size - y);
      if (tileH && tileV) {
        target.copyPixels(source, display::Rectangle(sx.from, sy.from, w, h),
                          display::Point(dx.from + x, dy.from + y));
      } else {
        // One direction repeats, the other stretches: draw the piece scaled.
        display::Matrix matrix;
        matrix.translate(-sx.from, -sy.from);
        matrix.scale(tileH ? 1.0 : static_cast<double>(dx.size) / sx.size,
                     tileV ? 1.0 : static_cast<double>(dy.size) / sy.size);
        matrix.translate(dx.from + x, dy.from + y);
        target.draw(source, matrix, std::nullopt, std::nullopt,
                    display::Rectangle(dx.from + x, dy.from + y, w, h), false);
      }
    }
  }
}

}  // namespace

rt::Ref<display::BitmapData> BkUISlice9Painter::paint(const display::BitmapData& source, int32_t width,
                                                      int32_t height, const std::vector<int32_t>& slices,
                                                      int32_t tile, bool smooth) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Drawn onto a clear ground, so see-through source pixels stay see-through.
  auto target = rt::make<display::BitmapData>(width, height, true, 0u);
  // Lines come as x1, y1, x2, y2, so 0 and 2 cut the width while 1 and 3 cut the height.
  auto at = [&](size_t i) { return i < slices.size() ? slices[i] : 0; };
  Span sourceX[3], sourceY[3], destX[3], destY[3];
  spans(source.width(), at(0), at(2), width, sourceX, destX);
  spans(source.height(), at(1), at(3), height, sourceY, destY);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Span& sx = sourceX[column];
      const Span& sy = sourceY[row];
      const Span& dx = destX[column];
      const Span& dy = destY[row];
      if (sx.size <= 0 || sy.size <= 0 || dx.size <= 0 || dy.size <= 0) continue;
      // Only the middle column repeats across and only the middle row repeats down, so corners are
      // not tiled whatever the bits say.
      const bool tileH = column == 1 && (tile & TILE_H) != 0;
      const bool tileV = row == 1 && (tile & TILE_V) != 0;
      if (tileH || tileV) {
        repeat(*target, source, sx, sy, dx, dy, tileH, tileV);
      } else {
        stretch(*target, source, sx, sy, dx, dy, smooth);
      }
    }
  }
  target->markDirty();
  return target;
}

}  // namespace brindlekit
