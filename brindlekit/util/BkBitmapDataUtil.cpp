/*
 * Works on bitmaps one pixel or one tile at a time, through static functions that share no state
 * except one scratch matrix. Sheet spacing runs in two passes: tiles are copied to their
 * spread-out places, then copyBorderPixels fills the bands around them from the result itself.
 * merge and compare split pixels into 8-bit channels, handle each on its own and pack them again.
 * The second half exposes the same functions by name, turning dynamic arguments into typed ones
 * and results back into dynamic values.
 */
#include "brindlekit/util/BkBitmapDataUtil.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/BitmapData.h"
#include "display/geom/Matrix.h"

namespace brindlekit {

namespace {

constexpr double PI = 3.141592653589793;

// Rounds toward zero: 2.9 gives 2 and -2.9 gives -2. NaN fails the comparison and gives 0, as do
// the infinities and magnitudes of 2^31 or more, so the cast stays within the range of int32_t.
int32_t truncated(double value) {
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<int32_t>(value);
}

// The shift selects the byte of an ARGB pixel: 24 for alpha, 16 for red, 8 for green, 0 for blue.
int32_t channel(uint32_t argb, int shift) { return static_cast<int32_t>((argb >> shift) & 0xFF); }

}  // namespace

// Without a region the whole source is used, and without a size the region counts as a single
// tile. Only whole tiles are copied: a region 70 wide with tiles of 32 gives 2 columns, and the
// last 6 source columns are left out.
rt::Ref<display::BitmapData> BkBitmapDataUtil::addSpacesAndBorders(const display::BitmapData& source,
                                                                   const rt::Ref<BkPoint>& size,
                                                                   const rt::Ref<BkPoint>& spacing,
                                                                   const rt::Ref<BkPoint>& border,
                                                                   const rt::Ref<BkRect>& givenRegion) {
  double rx = givenRegion ? givenRegion->x : 0, ry = givenRegion ? givenRegion->y : 0;
  double rw = givenRegion ? givenRegion->width : source.width();
  double rh = givenRegion ? givenRegion->height : source.height();
  int32_t tileWidth = size ? truncated(size->x()) : truncated(rw);
  int32_t tileHeight = size ? truncated(size->y()) : truncated(rh);
  // A tile without area fits no whole number of times; there is nothing to copy.
  int32_t columns = tileWidth > 0 ? truncated(rw / tileWidth) : 0;
  int32_t rows = tileHeight > 0 ? truncated(rh / tileHeight) : 0;
  int32_t spaceX = spacing ? truncated(spacing->x()) : 0, spaceY = spacing ? truncated(spacing->y()) : 0;
  int32_t borderX = border ? truncated(border->x()) : 0, borderY = border ? truncated(border->y()) : 0;
  // Gaps lie between tiles only, while each tile has a border on both sides. A region 64 wide with
  // tiles of 32, spacing 2 and border 1 gives 64 + 1 * 2 + 2 * 2 * 1 = 70. A remainder too narrow
  // for a tile still counts in rw, so it stays as transparent space at the right.
  int32_t width = std::max(0, truncated(rw + (columns - 1) * spaceX + columns * 2 * borderX));
  int32_t height = std::max(0, truncated(rh + (rows - 1) * spaceY + rows * 2 * borderY));
  auto result = rt::make<display::BitmapData>(width, height, true, 0u);
  display::Rectangle from;
  display::Point to;
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rows; ++j) {
      from.setTo(rx + i * tileWidth, ry + j * tileHeight, tileWidth, tileHeight);
      // One step spans a tile, its two borders and one gap; the last term skips the tile's own
      // leading border. With tiles of 32, spacing 2 and border 1, the second column starts at 1 *
      // 36 + 1 = 37.
      to.setTo(i * (tileWidth + spaceX + 2 * borderX) + borderX, j * (tileHeight + spaceY + 2 * borderY) + borderY);
      result->copyPixels(source, from, to);
    }
  }
  // Must follow the tile copies, because the border colours are read from the tiles already in the
  // result.
  copyBorderPixels(*result, tileWidth, tileHeight, spaceX, spaceY, borderX, borderY, columns, rows);
  return result;
}

// Expects the tiles to be in place already, laid out with the same cell step as in
// addSpacesAndBorders. Changes the bitmap in place and returns it; the gaps between cells are not
// touched.
display::BitmapData& BkBitmapDataUtil::copyBorderPixels(display::BitmapData& bitmap, int32_t tileWidth,
                                                        int32_t tileHeight, int32_t spaceX, int32_t spaceY,
                                                        int32_t borderX, int32_t borderY, int32_t columns,
                                                        int32_t rows) {
  if (tileWidth <= 0 || tileHeight <= 0 || (borderX <= 0 && borderY <= 0)) return bitmap;
  int32_t cellWidth = tileWidth + 2 * borderX;
  int32_t cellHeight = tileHeight + 2 * borderY;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < columns; ++col) {
      int32_t cellX = col * (cellWidth + spaceX);
      int32_t cellY = row * (cellHeight + spaceY);
      for (int32_t y = 0; y < cellHeight; ++y) {
        // Clamping maps a border position to the nearest row of the tile. With tile height 16 and
        // border 2, y = 0 gives row 0 and y = 19 gives row 15. Columns work the same way, so a
        // corner area repeats the tile's corner pixel.
        int32_t sy = std::clamp(y - borderY, 0, tileHeight - 1);
        for (int32_t x = 0; x < cellWidth; ++x) {
          bool insideTile = x >= borderX && x < borderX + tileWidth && y >= borderY && y < borderY + tileHeight;
          // Tile pixels are the sources for the band and must stay unchanged while it is filled;
          // skipping them makes the in-place copy independent of the loop order.
          if (insideTile) continue;
          int32_t sx = std::clamp(x - borderX, 0, tileWidth - 1);
          bitmap.setPixel32(cellX + x, cellY + y, bitmap.getPixel32(cellX + borderX + sx, cellY + borderY + sy));
        }
      }
    }
  }
  return bitmap;
}

// Lays the cells out as a grid whose row count is the whole part of the square root of frames. 16
// frames give 4 by 4 cells, turned 22.5 degrees further each time.
rt::Ref<display::BitmapData> BkBitmapDataUtil::generateRotations(const display::BitmapData& brush, int32_t frames,
                                                                 bool antiAliasing, bool autoBuffer) {
  if (frames <= 0) frames = 1;  // no frames would divide by zero
  int32_t size = std::max(brush.width(), brush.height());
  // A square turned by 45 degrees is about 1.414 times as wide as before, so a cell of 1.5 times
  // the longer side leaves room for the corners.
  if (autoBuffer) size = truncated(size * 1.5);
  int32_t rows = std::max(1, truncated(std::sqrt(static_cast<double>(frames))));
  // Rounds up so that the grid holds at least the requested frames. For 10 frames there are 3 rows
  // and (10 + 2) / 3 = 4 columns, so 12 cells; with a step of 36 degrees the last two, at 360 and
  // 396, repeat the first two.
  int32_t columns = (frames + rows - 1) / rows;
  auto sheet = rt::make<display::BitmapData>(size * columns, size * rows, true, 0u);
  double step = 360.0 / frames;
  double angle = 0;
  int32_t halfWidth = brush.width() / 2;
  int32_t halfHeight = brush.height() / 2;
  int32_t centre = size / 2;
  display::Matrix& m = *matrix;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t col = 0; col < columns; ++col) {
      // The matrix is shared and still holds the previous cell's transform, so it is reset first.
      // The order matters: move the brush's middle to the origin, turn it there, then move it to
      // the middle of the cell. Turning before the first move would swing the brush around its
      // corner.
      m.identity();
      m.translate(-halfWidth, -halfHeight);
      m.rotate(PI / 180 * angle);
      m.translate(col * size + centre, row * size + centre);
      sheet->draw(brush, m, std::nullopt, std::nullopt, std::nullopt, antiAliasing);
      angle += step;
    }
  }
  return sheet;
}

// Scans the part of the rectangle that lies inside the bitmap, or the whole bitmap without a
// rectangle. Positions are listed row by row, in bitmap coordinates and not relative to the
// rectangle.
std::optional<std::vector<rt::Ref<BkPoint>>> BkBitmapDataUtil::replaceColor(display::BitmapData& bitmap,
                                                                            uint32_t color, uint32_t newColor,
                                                                            bool fetchPositions, const BkRect* rect) {
  std::optional<std::vector<rt::Ref<BkPoint>>> positions;
  if (fetchPositions) positions.emplace();
  const int32_t left = rect ? std::max(0, truncated(rect->x)) : 0;
  const int32_t top = rect ? std::max(0, truncated(rect->y)) : 0;
  const int32_t width = rect ? std::min(truncated(rect->width), bitmap.width()) : bitmap.width();
  const int32_t height = rect ? std::min(truncated(rect->height), bitmap.height()) : bitmap.height();
  bool changed = false;
  for (int32_t y = top; y < top + height && y < bitmap.height(); ++y) {
    for (int32_t x = left; x < left + width && x < bitmap.width(); ++x) {
      // The whole 32-bit value is compared, alpha included: 0x80FF0000 is not replaced when the
      // colour is 0xFFFF0000.
      if (bitmap.getPixel32(x, y) != color) continue;
      bitmap.setPixel32(x, y, newColor);
      changed = true;
      if (fetchPositions) positions->push_back(BkPoint::get(x, y));
    }
  }
  // What an empty list means depends on fetchPositions. When positions were asked for, it says
  // that nothing matched; otherwise it says that something was replaced, and no value says that
  // nothing was.
  if (changed && !positions) positions.emplace();
  return positions;
}

// Returns without drawing when the areas do not meet. Because r and p are references, the caller
// sees the clipped values, including those from cuts made before a return inside the loop.
void BkBitmapDataUtil::merge(const display::BitmapData& source, display::Rectangle& r, display::BitmapData& dest,
                             display::Point& p, int32_t redWeight, int32_t greenWeight, int32_t blueWeight,
                             int32_t alphaWeight) {
  if (p.x >= dest.width() || p.y >= dest.height() || r.x >= source.width() || r.y >= source.height() ||
      r.x + r.width <= 0 || r.y + r.height <= 0) {
    return;
  }
  // Clip until nothing changes any more: each cut can expose another.
  for (bool changed = true; changed;) {
    changed = false;
    if (r.x + r.width > source.width()) { r.width = source.width() - r.x; changed = true; }
    if (r.y + r.height > source.height()) { r.height = source.height() - r.y; changed = true; }
    // A cut on one side moves the other side by the same amount, so that each source pixel keeps
    // its target. With r.x = -3, r.width = 10 and p.x = 0, the result is r.x = 0, r.width = 7 and
    // p.x = 3.
    if (r.x < 0) { p.x -= r.x; r.width += r.x; r.x = 0; changed = true; }
    if (r.y < 0) { p.y -= r.y; r.height += r.y; r.y = 0; changed = true; }
    // Checked again inside the loop because the cuts above can push the target point past the
    // right or bottom edge.
    if (p.x >= dest.width() || p.y >= dest.height()) return;
    if (p.x < 0) { r.x -= p.x; r.width += p.x; p.x = 0; changed = true; }
    if (p.y < 0) { r.y -= p.y; r.height += p.y; p.y = 0; changed = true; }
  }
  // The cuts can use up the whole width or height, or even make it negative.
  if (r.width <= 0 || r.height <= 0) return;
  // Halves round up: 2.5 becomes 3.
  const auto round = [](double v) { return static_cast<int32_t>(std::floor(v + 0.5)); };
  const int32_t sx = round(r.x), sy = round(r.y), w = round(r.width), h = round(r.height);
  const int32_t dx = round(p.x), dy = round(p.y);
  for (int32_t i = 0; i < w; ++i) {
    for (int32_t j = 0; j < h; ++j) {
      // The clipping above does not limit the area at the destination's right and bottom edges, so
      // pixels beyond them are skipped here.
      if (dx + i >= dest.width() || dy + j >= dest.height()) continue;
      const uint32_t s = source.getPixel32(sx + i, sy + j);
      const uint32_t d = dest.getPixel32(dx + i, dy + j);
      // Blends one channel and shifts it back into its place. Weights outside 0 to 256 can leave
      // the byte range: source 200, destination 100 and weight 512 give 300. The clamp makes that
      // 255, so that it cannot spill into the neighbouring channel.
      const auto mixed = [&](int shift, int32_t weight) {
        return static_cast<uint32_t>(std::clamp(mergeColorComponent(channel(s, shift), channel(d, shift), weight), 0, 255))
               << shift;
      };
      dest.setPixel32(dx + i, dy + j, mixed(24, alphaWeight) | mixed(16, redWeight) | mixed(8, greenWeight) |
                                          mixed(0, blueWeight));
    }
  }
}

// A linear mix in 256ths, with the integer division dropping the fraction. Source 200, destination
// 100 and weight 64 give (12800 + 19200) / 256 = 125. The result is not clamped here; merge does
// that itself.
int32_t BkBitmapDataUtil::mergeColorComponent(int32_t source, int32_t dest, int32_t weight) {
  return (weight * source + (256 - weight) * dest) / 256;
}

// The width is checked before the height, so bitmaps that differ in both give -3. The difference
// bitmap starts fully transparent, and pixels that are equal stay that way.
std::variant<int32_t, rt::Ref<display::BitmapData>> BkBitmapDataUtil::compare(
    const rt::Ref<display::BitmapData>& first, const rt::Ref<display::BitmapData>& second) {
  // Covers the same bitmap passed twice without reading a pixel, and also two nulls.
  if (first == second) return 0;
  if (!first || !second) return -3;  // nothing to compare with is a size mismatch
  if (first->width() != second->width()) return -3;
  if (first->height() != second->height()) return -4;
  auto diff = rt::make<display::BitmapData>(first->width(), first->height(), true, 0u);
  bool different = false;
  for (int32_t x = 0; x < first->width(); ++x) {
    for (int32_t y = 0; y < first->height(); ++y) {
      const uint32_t a = first->getPixel32(x, y);
      const uint32_t b = second->getPixel32(x, y);
      if (a == b) continue;
      different = true;
      // Where only alpha differs, the pixel is white with the alpha difference as its alpha: 0x80
      // against 0xFF gives 0x81FFFFFF.
      if ((a & 0xFFFFFF) == (b & 0xFFFFFF)) {
        diff->setPixel32(x, y, (static_cast<uint32_t>(getDiff(channel(a, 24), channel(b, 24))) << 24) | 0xFFFFFF);
      } else {
        // Where the colour differs, the result is opaque and holds the differences of red, green
        // and blue; a difference in alpha is not recorded.
        diff->setPixel32(x, y, 0xFF000000u | (static_cast<uint32_t>(getDiff(channel(a, 16), channel(b, 16))) << 16) |
                                   (static_cast<uint32_t>(getDiff(channel(a, 8), channel(b, 8))) << 8) |
                                   static_cast<uint32_t>(getDiff(channel(a, 0), channel(b, 0))));
      }
    }
  }
  if (!different) return 0;
  return diff;
}

// The reference is constant but the matrix is not: after generateRotations it holds the transform
// of the last cell drawn. Code reached by name sees this same object.
const rt::Ref<BkMatrix> BkBitmapDataUtil::matrix = rt::make<BkMatrix>();

// Subtracts modulo 256, so the order of the arguments matters: 20 and 10 give 10, while 10 and 20
// give 246. For two channel values the result fits a byte and is 0 only when they are equal.
int32_t BkBitmapDataUtil::getDiff(int32_t value1, int32_t value2) {
  const int32_t diff = value1 - value2;
  return diff < 0 ? diff + 256 : diff;
}

// Counts 4 bytes per pixel. The cast comes first so that the product is computed in double: 40000
// by 40000 pixels give 6.4e9, which int32_t cannot hold.
double BkBitmapDataUtil::getMemorySize(const display::BitmapData& bitmap) {
  return static_cast<double>(bitmap.width()) * bitmap.height() * 4;
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/math/ReflectionArgs.h"

namespace brindlekit {

namespace {

using reflection_args::object;
using reflection_args::pointValue;
using reflection_args::rectangleValue;
using reflection_args::value;
using reflection_args::writePoint;
using reflection_args::writeRectangle;

rt::Ref<display::BitmapData> bitmapArg(rt::Args a, size_t i) { return object<display::BitmapData>(a, i); }
// An argument the caller left out becomes an empty dynamic value instead of a read past the end.
rt::Dynamic argAt(rt::Args a, size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); }
rt::Dynamic matrixValue() { return rt::Dynamic(BkBitmapDataUtil::matrix); }

}  // namespace

// The early return makes repeated calls harmless. Each wrapper unpacks its arguments by position,
// with the fallback for a number or flag given as the last argument of value.
void BkBitmapDataUtil::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkBitmapDataUtil>() != nullptr) return;
  rt::ClassBuilder<BkBitmapDataUtil>("brindlekit.util.BkBitmapDataUtil")
      .staticMethod("addSpacesAndBorders",
                    [](rt::Args a) {
                      auto bitmap = bitmapArg(a, 0);
                      if (!bitmap) return rt::Dynamic();
                      return rt::Dynamic(addSpacesAndBorders(*bitmap, object<BkPoint>(a, 1),
                                                             object<BkPoint>(a, 2), object<BkPoint>(a, 3),
                                                             object<BkRect>(a, 4)));
                    })
      .staticMethod("copyBorderPixels",
                    [](rt::Args a) {
                      auto bitmap = bitmapArg(a, 0);
                      if (!bitmap) return rt::Dynamic();
                      copyBorderPixels(*bitmap, value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                                       value<int32_t>(a, 3, 0), value<int32_t>(a, 4, 0), value<int32_t>(a, 5, 0),
                                       value<int32_t>(a, 6, 0), value<int32_t>(a, 7, 0), value<int32_t>(a, 8, 0));
                      // Returns the reference that was passed in, so the caller gets the same
                      // bitmap object and not a copy.
                      return rt::Dynamic(bitmap);
                    })
      .staticMethod("generateRotations",
                    [](rt::Args a) {
                      auto brush = bitmapArg(a, 0);
                      if (!brush) return rt::Dynamic();
                      return rt::Dynamic(generateRotations(*brush, value<int32_t>(a, 1, 16), value<bool>(a, 2, false),
                                                           value<bool>(a, 3, false)));
                    })
      .staticMethod("replaceColor",
                    [](rt::Args a) {
                      auto bitmap = bitmapArg(a, 0);
                      if (!bitmap) return rt::Dynamic();
                      // The local reference keeps the rectangle alive while replaceColor works
                      // with the bare pointer; without a rectangle the pointer is null and the
                      // whole bitmap is searched.
                      auto rect = object<BkRect>(a, 4);
                      auto positions = replaceColor(*bitmap, value<uint32_t>(a, 1, 0), value<uint32_t>(a, 2, 0),
                                                    value<bool>(a, 3, false), rect.get());
                      return positions ? rt::toDynamic(*positions) : rt::Dynamic();
                    })
      .staticAccessor<&matrixValue>("matrix")
      .staticMethod("merge",
                    [](rt::Args a) {
                      auto source = bitmapArg(a, 0);
                      auto dest = bitmapArg(a, 2);
                      if (!source || !dest) return rt::Dynamic();
                      // The rectangle and point are clipped in place: the caller's objects see it.
                      display::Rectangle sourceRect = rectangleValue(argAt(a, 1));
                      display::Point destPoint = pointValue(argAt(a, 3));
                      merge(*source, sourceRect, *dest, destPoint, value<int32_t>(a, 4, 0), value<int32_t>(a, 5, 0),
                            value<int32_t>(a, 6, 0), value<int32_t>(a, 7, 0));
                      // merge works on local copies, so the clipped values have to be written
                      // back. This also happens when it returned early.
                      writeRectangle(argAt(a, 1), sourceRect);
                      writePoint(argAt(a, 3), destPoint);
                      return rt::Dynamic();
                    })
      .staticMethod("mergeColorComponent",
                    [](rt::Args a) {
                      return rt::Dynamic(mergeColorComponent(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0),
                                                             value<int32_t>(a, 2, 0)));
                    })
      .staticMethod("compare",
                    [](rt::Args a) {
                      // Nulls are passed on here instead of returning null: two give 0 and a
                      // single one gives -3.
                      auto result = compare(bitmapArg(a, 0), bitmapArg(a, 1));
                      if (const auto* code = std::get_if<int32_t>(&result)) return rt::Dynamic(*code);
                      return rt::Dynamic(std::get<rt::Ref<display::BitmapData>>(result));
                    })
      .staticMethod("getDiff",
                    [](rt::Args a) { return rt::Dynamic(getDiff(value<int32_t>(a, 0, 0), value<int32_t>(a, 1, 0))); })
      .staticMethod("getMemorySize", [](rt::Args a) {
        auto bitmap = bitmapArg(a, 0);
        return bitmap ? rt::Dynamic(getMemorySize(*bitmap)) : rt::Dynamic();
      });
}

}  // namespace brindlekit
