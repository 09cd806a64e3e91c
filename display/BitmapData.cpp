#include "display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "display/CpuRenderer.h"
#include "display/DeferredFrees.h"
#include "display/PixelOps.h"
#include "display/RowBandPool.h"
#include "runtime/Error.h"

namespace display {

namespace {

// Keeps a bitmap under 1 GiB of pixels; larger requests are caller errors.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

int floorToInt(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (!(v < 1e9)) return 1000000000;
  return static_cast<int>(std::floor(v));
}

pixel::Premultiplied sampleNearest(const BitmapData& src, double u, double v) {
  return pixel::premultiply(src.getPixel32(floorToInt(u), floorToInt(v)));
}

// Bilinear between the four nearest texel centres, in premultiplied space so
// transparent texels do not bleed their colour; edges clamp.
pixel::Premultiplied sampleBilinear(const BitmapData& src, double u, double v) {
  const double fx = u - 0.5;
  const double fy = v - 0.5;
  const int x0 = floorToInt(fx);
  const int y0 = floorToInt(fy);
  const float wx = static_cast<float>(fx - x0);
  const float wy = static_cast<float>(fy - y0);
  auto at = [&](int x, int y) {
    x = std::clamp(x, 0, src.width() - 1);
    y = std::clamp(y, 0, src.height() - 1);
    return pixel::premultiply(src.getPixel32(x, y));
  };
  const pixel::Premultiplied p00 = at(x0, y0), p10 = at(x0 + 1, y0), p01 = at(x0, y0 + 1), p11 = at(x0 + 1, y0 + 1);
  auto mix = [&](float a, float b, float c, float d) {
    return (a * (1 - wx) + b * wx) * (1 - wy) + (c * (1 - wx) + d * wx) * wy;
  };
  return {mix(p00.r, p10.r, p01.r, p11.r), mix(p00.g, p10.g, p01.g, p11.g), mix(p00.b, p10.b, p01.b, p11.b),
          mix(p00.a, p10.a, p01.a, p11.a)};
}

pixel::Premultiplied applyColorTransform(const pixel::Premultiplied& c, const ColorTransform& ct) {
  if (c.a <= 0.0f) return {};
  const uint32_t straight = pixel::unpremultiply(c);
  return pixel::premultiply(ct.apply(straight));
}

}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
  if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxPixels) {
    throw rt::Error("Invalid BitmapData size");
  }
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), stored(fillColor));
}

BitmapData::~BitmapData() {
  if (DeferredFrees::collecting()) DeferredFrees::add(std::move(pixels_), std::move(scratch_), std::move(texture_));
}

uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = stored(argb);
  markDirty();
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& p = pixels_[static_cast<std::size_t>(y) * width_ + x];
  p = stored((p & 0xFF000000u) | (rgb & 0xFFFFFF));
  markDirty();
}

BitmapData::PixelRect BitmapData::clipToBounds(const Rectangle& rect) const {
  PixelRect r{floorToInt(rect.x), floorToInt(rect.y), floorToInt(rect.x + rect.width),
              floorToInt(rect.y + rect.height)};
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width_);
  r.bottom = std::min(r.bottom, height_);
  return r;
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
  const PixelRect r = clipToBounds(rect);
  if (r.empty()) return;
  const uint32_t value = stored(argb);
  // A filled pixel is one store, a sixteenth or less of a blended one: the
  // fill is split only where its work matches a blend's worth splitting.
  constexpr int64_t kFillPixelsPerBlendedPixel = 16;
  const int64_t area = int64_t(r.right - r.left) * (r.bottom - r.top);
  RowBandPool::shared().forEachBand(r.top, r.bottom, area / kFillPixelsPerBlendedPixel, [&](int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
      std::fill(row + r.left, row + r.right, value);
    }
  });
  markDirty();
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmap, const std::optional<Point>& alphaPoint, bool mergeAlpha) {
  // Source area inside the source, then shifted to the destination and clipped there.
  const PixelRect src = source.clipToBounds(sourceRect);
  if (src.empty()) return;
  const int dx = floorToInt(destPoint.x) + (src.left - floorToInt(sourceRect.x));
  const int dy = floorToInt(destPoint.y) + (src.top - floorToInt(sourceRect.y));
  const int left = std::max(dx, 0);
  const int top = std::max(dy, 0);
  const int right = std::min(dx + (src.right - src.left), width_);
  const int bottom = std::min(dy + (src.bottom - src.top), height_);
  if (right <= left || bottom <= top) return;

  // Copying a bitmap onto itself reads from a snapshot so overlapping areas stay intact.
  const uint32_t* srcPixels = source.pixels_.data();
  int srcStride = source.width_;
  if (&source == this) {
    scratch_.assign(pixels_.begin(), pixels_.end());
    srcPixels = scratch_.data();
  }
  const int alphaX = alphaPoint ? floorToInt(alphaPoint->x) : 0;
  const int alphaY = alphaPoint ? floorToInt(alphaPoint->y) : 0;
  const uint32_t storedAlpha = transparent_ ? 0u : 0xFF000000u;
  const int count = right - left;
  const auto copyRows = [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      const int sy = src.top + (y - dy);
      uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * width_ + left;
      const uint32_t* in = srcPixels + static_cast<std::size_t>(sy) * srcStride + (src.left + (left - dx));
      if (!alphaBitmap) {
        // Compositing a texel over a pixel is blendOver's rule exactly.
        if (mergeAlpha) {
          pixel::blendRowOver(out, in, count, storedAlpha);
        } else if (storedAlpha == 0) {
          std::copy(in, in + count, out);
        } else {
          for (int x = 0; x < count; ++x) out[x] = in[x] | storedAlpha;
        }
        continue;
      }
      for (int x = 0; x < count; ++x) {
        const int sx = src.left + (left + x - dx);
        uint32_t s = in[x];
        const uint32_t mask = alphaBitmap->getPixel32(alphaX + (sx - src.left), alphaY + (sy - src.top)) >> 24;
        s = (((s >> 24) * mask + 127) / 255) << 24 | (s & 0xFFFFFF);
        out[x] = mergeAlpha ? stored(pixel::blend(out[x], pixel::premultiply(s), BlendMode::Normal)) : stored(s);
      }
    }
  };
  if (alphaBitmap == this) {
    copyRows(top, bottom);  // its alpha is read as the rows before have left it: one thread only
  } else {
    RowBandPool::shared().forEachBand(top, bottom, int64_t(count) * (bottom - top), copyRows);
  }
  markDirty();
}

namespace {

int channelShift(BitmapDataChannel channel) {
  switch (channel) {
    case BitmapDataChannel::Alpha: return 24;
    case BitmapDataChannel::Red: return 16;
    case BitmapDataChannel::Green: return 8;
    case BitmapDataChannel::Blue: return 0;
  }
  return -1;
}

}  // namespace

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             BitmapDataChannel sourceChannel, BitmapDataChannel destChannel) {
  const int from = channelShift(sourceChannel);
  const int to = channelShift(destChannel);
  if (from < 0 || to < 0) return;  // not a single channel
  if (to == 24 && !transparent_) return;  // an opaque bitmap keeps its alpha
  const PixelRect src = source.clipToBounds(sourceRect);
  if (src.empty()) return;
  const int dx = floorToInt(destPoint.x) + (src.left - floorToInt(sourceRect.x));
  const int dy = floorToInt(destPoint.y) + (src.top - floorToInt(sourceRect.y));
  const int left = std::max(dx, 0), top = std::max(dy, 0);
  const int right = std::min(dx + (src.right - src.left), width_);
  const int bottom = std::min(dy + (src.bottom - src.top), height_);
  if (right <= left || bottom <= top) return;
  if (&source == this) scratch_.assign(pixels_.begin(), pixels_.end());
  const uint32_t* in = &source == this ? scratch_.data() : source.pixels_.data();
  const uint32_t mask = ~(0xFFu << to);
  for (int y = top; y < bottom; ++y) {
    const int sy = src.top + (y - dy);
    for (int x = left; x < right; ++x) {
      const int sx = src.left + (x - dx);
      const uint32_t value = (in[static_cast<std::size_t>(sy) * source.width_ + sx] >> from) & 0xFF;
      uint32_t& out = pixels_[static_cast<std::size_t>(y) * width_ + x];
      out = (out & mask) | (value << to);
    }
  }
  markDirty();
}

std::vector<uint8_t> BitmapData::getPixels(const Rectangle& rect) const {
  const PixelRect r = clipToBounds(rect);
  std::vector<uint8_t> bytes;
  if (r.empty()) return bytes;
  bytes.reserve(static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top) * 4);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
      bytes.insert(bytes.end(), {uint8_t(p >> 24), uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    }
  }
  return bytes;
}

void BitmapData::draw(const BitmapData& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, std::optional<BlendMode> blendMode,
                      const std::optional<Rectangle>& clipRect, bool smoothing) {
  if (source.width_ == 0 || source.height_ == 0 || pixels_.empty()) return;
  const Matrix m = matrix.value_or(Matrix());
  // Destination area: the transformed source rectangle, within bounds and clip.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& [cx, cy] : {std::pair<double, double>{0, 0}, {double(source.width_), 0},
                               {0, double(source.height_)}, {double(source.width_), double(source.height_)}}) {
    const Point p = m.transformPoint(cx, cy);
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  PixelRect area = clipToBounds(Rectangle(minX, minY, maxX - minX + 1, maxY - minY + 1));
  if (clipRect) {
    const PixelRect clip = clipToBounds(*clipRect);
    area = {std::max(area.left, clip.left), std::max(area.top, clip.top), std::min(area.right, clip.right),
            std::min(area.bottom, clip.bottom)};
  }
  if (area.empty()) return;
  const ColorTransform* ct = colorTransform && !colorTransform->isIdentity() ? &*colorTransform : nullptr;
  drawPixelsThrough(source, m, ct, modeOrNormal(blendMode), area, smoothing);
}

namespace {

// The pixels of a row whose centres may land inside a w × h source: where
// 0 <= u0 + du * x < w, worked out once instead of tested at every pixel,
// one pixel wider on each side for rounding (each pixel is still tested).
void rowSpan(double u0, double du, double size, int& left, int& right) {
  if (du == 0) {
    if (u0 < 0 || u0 >= size) right = left;
    return;
  }
  double from = (0 - u0) / du;
  double to = (size - u0) / du;
  if (from > to) std::swap(from, to);
  left = std::max(left, static_cast<int>(std::max(std::floor(from) - 1, -2147483648.0)));
  right = std::min(right, static_cast<int>(std::min(std::ceil(to) + 1, 2147483647.0)));
}

bool isWhole(double v) { return v == std::floor(v); }

// floorToInt, without the library call for what a sample point inside a
// source gives (at least -1, less than 2^31).
int floorOfSmall(double v) {
  if (!(v >= -1 && v < 2147483647.0)) return floorToInt(v);
  const int truncated = static_cast<int>(v);
  return v < truncated ? truncated - 1 : truncated;
}

// What an untinted normal draw with smoothing reads for a sample point: the
// four texels around it (edges clamped) and its weights toward the second
// column and row.
struct TexelSquare {
  const uint32_t* texels;
  std::size_t stride;
  int lastColumn;
  int lastRow;

  const uint32_t* rowOf(int y) const { return texels + static_cast<std::size_t>(std::clamp(y, 0, lastRow)) * stride; }
  int column(int x) const { return std::clamp(x, 0, lastColumn); }
};

// Draws one texel square at `out` as the untinted normal draw does: four equal
// clear texels leave the pixel, four equal opaque ones replace it, others are
// mixed and blended.
inline void drawSmoothTexel(uint32_t& out, const uint32_t* upper, const uint32_t* lower, int column0, int column1,
                            float wx, float wy, uint32_t storedAlpha) {
  const uint32_t texel = upper[column0];
  if (upper[column1] == texel && lower[column0] == texel && lower[column1] == texel) {
    const uint32_t alpha = pixel::alphaOf(texel);
    if (alpha == 0) return;
    if (alpha == 0xFF) {
      out = texel | storedAlpha;
      return;
    }
  }
  out = pixel::blendBilinearOver(out, texel, upper[column1], lower[column0], lower[column1], wx, wy) | storedAlpha;
}

// A row of an untinted normal smoothed draw through a matrix that neither
// turns nor skews: the sample row (v, the same along the row) and its
// weight are worked out once, the columns come from `columns` (column x at
// x - firstColumn).
template <class ColumnSample>
void drawSmoothUnturnedRow(uint32_t* row, int left, int right, const TexelSquare& square,
                           const ColumnSample* columns, int firstColumn, double v, uint32_t storedAlpha) {
  const double fy = v - 0.5;
  const int y0 = floorOfSmall(fy);
  const uint32_t* upper = square.rowOf(y0);
  const uint32_t* lower = square.rowOf(y0 + 1);
  const float wy = static_cast<float>(fy - y0);
  for (int x = left; x < right; ++x) {
    const ColumnSample& sample = columns[x - firstColumn];
    if (!sample.inside) continue;
    drawSmoothTexel(row[x], upper, lower, sample.column0, sample.column1, sample.weight, wy, storedAlpha);
  }
}

// A row of an untinted normal nearest draw through a matrix that neither
// turns nor skews: the texel row is the same along it and each pixel column
// shows the texel column `columns` gives it. A stretched picture gives runs of
// pixels over one texel: an opaque one fills its run, a clear one leaves it.
template <class ColumnSample>
void drawNearestUnturnedRow(uint32_t* row, int left, int right, const uint32_t* texels, const ColumnSample* columns,
                            int firstColumn, uint32_t storedAlpha) {
  for (int x = left; x < right;) {
    const ColumnSample& sample = columns[x - firstColumn];
    int end = x + 1;
    while (end < right && columns[end - firstColumn].column0 == sample.column0) ++end;
    if (sample.inside) {
      const uint32_t texel = texels[sample.column0];
      const uint32_t alpha = pixel::alphaOf(texel);
      if (alpha == 0xFF) {
        std::fill(row + x, row + end, texel);
      } else if (alpha != 0) {
        for (int i = x; i < end; ++i) row[i] = pixel::blendOver(row[i], texel) | storedAlpha;
      } else if (storedAlpha != 0) {
        for (int i = x; i < end; ++i) row[i] |= storedAlpha;
      }
    }
    x = end;
  }
}

}  // namespace

void BitmapData::copyMovedByWholePixels(const BitmapData& src, int dx, int dy, const PixelRect& area) {
  // The source pixel under each pixel centre is the one dx, dy up and left.
  const int left = std::max(area.left, dx);
  const int right = std::min(area.right, dx + src.width_);
  const int top = std::max(area.top, dy);
  const int bottom = std::min(area.bottom, dy + src.height_);
  const uint32_t storedAlpha = transparent_ ? 0u : 0xFF000000u;
  const auto drawRows = [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      // Target column x shows its texel x - dx.
      const uint32_t* in = src.pixels_.data() + static_cast<std::size_t>(y - dy) * src.width_ + (left - dx);
      pixel::blendRowOver(pixels_.data() + static_cast<std::size_t>(y) * width_ + left, in, right - left, storedAlpha);
    }
  };
  if (right > left && bottom > top) {
    RowBandPool::shared().forEachBand(top, bottom, int64_t(right - left) * (bottom - top), drawRows);
  }
  markDirty();
}

void BitmapData::drawPixelsThrough(const BitmapData& source, const Matrix& matrix, const ColorTransform* ct,
                                   BlendMode mode, const PixelRect& area, bool smoothing) {
  Matrix inverse = matrix;
  if (!inverse.invert()) return;  // a degenerate matrix covers no pixel
  const BitmapData* src = &source;
  BitmapData* copy = nullptr;
  rt::Ref<BitmapData> holder;
  if (&source == this) {  // drawing a bitmap into itself samples a snapshot
    holder = clone();
    copy = holder.get();
    src = copy;
  }
  // Moved by whole pixels only, every pixel centre lands on a texel centre,
  // where smoothing gives the texel itself.
  if (smoothing && matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 && isWhole(matrix.tx) &&
      isWhole(matrix.ty)) {
    smoothing = false;
  }
  // Untinted normal drawing leaves the pixel under a clear texel as it is and
  // puts an opaque one in place: exactly what compositing gives for them,
  // without the float round trip. Smoothing between four equal texels gives
  // that texel, so such a pixel takes the same shortcut.
  const bool plainCopy = !ct && (mode == BlendMode::Normal || mode == BlendMode::Layer);
  const int lastColumn = src->width_ - 1;
  const int lastRow = src->height_ - 1;
  if (plainCopy && !smoothing && matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 &&
      isWhole(matrix.tx) && isWhole(matrix.ty)) {
    copyMovedByWholePixels(*src, static_cast<int>(matrix.tx), static_cast<int>(matrix.ty), area);
    return;
  }
  const double w = src->width_;
  const double h = src->height_;
  const uint32_t* texels = src->pixels_.data();
  const std::size_t stride = static_cast<std::size_t>(src->width_);
  const TexelSquare square{texels, stride, lastColumn, lastRow};
  const uint32_t storedAlpha = transparent_ ? 0u : 0xFF000000u;
  const bool unturned = inverse.b == 0 && inverse.c == 0;
  if (plainCopy && !smoothing && unturned) {
    // The same texel column under every row, as below; the texel column
    // under each pixel column, or none.
    columnSamples_.resize(static_cast<std::size_t>(area.right - area.left));
    const double rowU = inverse.c * (area.top + 0.5);
    for (int x = area.left; x < area.right; ++x) {
      const double u = inverse.a * (x + 0.5) + rowU + inverse.tx;
      const bool inside = !(u < 0 || u >= w || u != u);
      columnSamples_[x - area.left] = {inside ? floorOfSmall(u) : -1, 0, 0.0f, inside};
    }
  } else if (plainCopy && smoothing && unturned) {
    // u = a * x + c * y + tx with c * y a zero of either sign: the same on
    // every row.
    columnSamples_.resize(static_cast<std::size_t>(area.right - area.left));
    for (int x = area.left; x < area.right; ++x) {
      const double u = inverse.a * (x + 0.5) + inverse.c * (area.top + 0.5) + inverse.tx;
      const double fx = u - 0.5;
      const int x0 = floorOfSmall(fx);
      columnSamples_[x - area.left] = {square.column(x0), square.column(x0 + 1), static_cast<float>(fx - x0),
                                       !(u < 0 || u >= w)};
    }
  }
  const auto drawRows = [&, inverse](int from, int to) {
    for (int y = from; y < to; ++y) {
      uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
      const double cy = y + 0.5;
      int left = area.left;
      int right = area.right;
      rowSpan(inverse.c * cy + inverse.tx + inverse.a * 0.5, inverse.a, w, left, right);
      rowSpan(inverse.d * cy + inverse.ty + inverse.b * 0.5, inverse.b, h, left, right);
      // The row's own terms of transformPoint, added in its order.
      const double rowU = inverse.c * cy;
      const double rowV = inverse.d * cy;
      if (plainCopy && !smoothing && unturned) {
        // b * x is a zero of either sign: v is the same along the row, and
        // so is the texel row.
        const double v = inverse.b * (left + 0.5) + rowV + inverse.ty;
        if (v < 0 || v >= h || v != v || left >= right) continue;
        drawNearestUnturnedRow(row, left, right, texels + static_cast<std::size_t>(floorOfSmall(v)) * stride,
                               columnSamples_.data(), area.left, storedAlpha);
        continue;
      }
      if (plainCopy && smoothing && unturned) {
        // b * x is a zero of either sign: v is the same along the row.
        const double v = inverse.b * (left + 0.5) + rowV + inverse.ty;
        if (v < 0 || v >= h || left >= right) continue;
        drawSmoothUnturnedRow(row, left, right, square, columnSamples_.data(), area.left, v, storedAlpha);
        continue;
      }
      for (int x = left; x < right; ++x) {
        // Sample where this pixel's centre lands in the source.
        const double px = x + 0.5;
        const double u = inverse.a * px + rowU + inverse.tx;
        const double v = inverse.b * px + rowV + inverse.ty;
        if (u < 0 || v < 0 || u >= w || v >= h) continue;
        if (plainCopy && !smoothing) {
          if (u != u || v != v) continue;  // no texel (getPixel32's 0), nothing drawn
          row[x] = stored(pixel::blendOver(row[x], texels[floorOfSmall(v) * stride + floorOfSmall(u)]));
          continue;
        }
        if (plainCopy) {
          const double fx = u - 0.5, fy = v - 0.5;
          const int x0 = floorOfSmall(fx), y0 = floorOfSmall(fy);
          drawSmoothTexel(row[x], square.rowOf(y0), square.rowOf(y0 + 1), square.column(x0), square.column(x0 + 1),
                          static_cast<float>(fx - x0), static_cast<float>(fy - y0), storedAlpha);
          continue;
        }
        pixel::Premultiplied c = smoothing ? sampleBilinear(*src, u, v) : sampleNearest(*src, u, v);
        if (ct) c = applyColorTransform(c, *ct);
        row[x] = stored(pixel::blend(row[x], c, mode));
      }
    }
  };
  RowBandPool::shared().forEachBand(area.top, area.bottom, int64_t(area.right - area.left) * (area.bottom - area.top),
                                    drawRows);
  markDirty();
}

void BitmapData::draw(const DisplayObject& source, const std::optional<Matrix>& matrix,
                      const std::optional<ColorTransform>& colorTransform, std::optional<BlendMode> blendMode,
                      const std::optional<Rectangle>& clipRect, bool smoothing) {
  if (pixels_.empty()) return;
  CpuRenderer renderer(*this, clipRect);
  renderer.renderObject(source, matrix.value_or(Matrix()), colorTransform.value_or(ColorTransform()),
                        modeOrNormal(blendMode), smoothing);
  markDirty();
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
  const PixelRect r = clipToBounds(rect);
  if (r.empty()) return;
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = r.left; x < r.right; ++x) row[x] = stored(transform.apply(row[x]));
  }
  markDirty();
}

rt::Ref<BitmapData> BitmapData::clone() const {
  rt::Ref<BitmapData> copy = rt::make<BitmapData>(0, 0, transparent_);
  copy->width_ = width_;
  copy->height_ = height_;
  copy->pixels_ = pixels_;
  copy->disposed_ = disposed_;
  return copy;
}

void BitmapData::resize(int width, int height, uint32_t fillColor) {
  if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxPixels) {
    throw rt::Error("Invalid BitmapData size");
  }
  if (disposed_) return;
  if (width != width_ || height != height_) texture_.reset();
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), stored(fillColor));
  markDirty();
}

void BitmapData::adoptPixels(int width, int height, std::vector<uint32_t> pixels) {
  if (width < 0 || height < 0 || int64_t(width) * int64_t(height) > kMaxPixels ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw rt::Error("Invalid BitmapData size");
  }
  if (disposed_) return;
  if (width != width_ || height != height_) texture_.reset();
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  if (!transparent_) {
    for (uint32_t& pixel : pixels_) pixel = stored(pixel);
  }
  markDirty();
}

void BitmapData::dispose() {
  if (DeferredFrees::collecting()) {
    DeferredFrees::add(std::exchange(pixels_, {}), std::exchange(scratch_, {}), std::move(texture_));
  }
  pixels_.clear();
  pixels_.shrink_to_fit();
  scratch_.clear();
  scratch_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  disposed_ = true;
  texture_.reset();
  markDirty();
}

}  // namespace display
