#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "display/BitmapDataChannel.h"
#include "display/BlendMode.h"
#include "display/TextureHandle.h"
#include "display/geom/ColorTransform.h"
#include "display/geom/Matrix.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {

class DisplayObject;

// 32-bit ARGB pixels with straight (not premultiplied) alpha, worked on by the
// CPU. The renderer keeps a premultiplied GL copy, uploaded the first time the
// bitmap is drawn and again only after the pixels changed (see version()).
// Reads outside the bitmap give 0 and writes outside it are ignored.
class BitmapData : public rt::Object {
 public:
  // Throws rt::Error for a negative size or one too large to hold in memory.
  BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0);
  ~BitmapData() override;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rectangle rect() const { return Rectangle(0, 0, width_, height_); }
  bool disposed() const { return disposed_; }

  uint32_t getPixel32(int x, int y) const;
  uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }
  void setPixel32(int x, int y, uint32_t argb);
  void setPixel(int x, int y, uint32_t rgb);

  // Replaces the pixels of the rectangle (clipped to the bitmap) with the colour.
  void fillRect(const Rectangle& rect, uint32_t argb);
  // Copies `sourceRect` of `source` unscaled to `destPoint`. Without mergeAlpha
  // the pixels are replaced; with it they are composited over what is there.
  // alphaBitmap, when given, multiplies the source's alpha by its own (its pixel
  // at alphaPoint + the offset into sourceRect).
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  const BitmapData* alphaBitmap = nullptr, const std::optional<Point>& alphaPoint = std::nullopt,
                  bool mergeAlpha = false);
  // Renders `source` through `matrix` (source pixel space to this bitmap), with
  // a colour transform, blend mode and clip rectangle (in this bitmap's pixels).
  // smoothing chooses bilinear sampling over nearest. Texels whose alpha is 0
  // stay invisible under any colour transform, as on the GPU path.
  void draw(const BitmapData& source, const std::optional<Matrix>& matrix = std::nullopt,
            const std::optional<ColorTransform>& colorTransform = std::nullopt,
            std::optional<BlendMode> blendMode = std::nullopt, const std::optional<Rectangle>& clipRect = std::nullopt,
            bool smoothing = false);
  // Renders a display object (its graphics, bitmaps and text) into this bitmap.
  void draw(const DisplayObject& source, const std::optional<Matrix>& matrix = std::nullopt,
            const std::optional<ColorTransform>& colorTransform = std::nullopt,
            std::optional<BlendMode> blendMode = std::nullopt, const std::optional<Rectangle>& clipRect = std::nullopt,
            bool smoothing = false);
  // Copies one channel of `sourceRect` of `source` into one channel of this
  // bitmap at `destPoint` (clipped like copyPixels); other channels stay.
  void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                   BitmapDataChannel sourceChannel, BitmapDataChannel destChannel);
  // The pixels of the rectangle (clipped to the bitmap), 4 bytes each in the
  // order alpha, red, green, blue, row by row.
  std::vector<uint8_t> getPixels(const Rectangle& rect) const;
  // Applies the colour transform to the stored pixels of the rectangle.
  void colorTransform(const Rectangle& rect, const ColorTransform& transform);

  rt::Ref<BitmapData> clone() const;
  // Gives the bitmap a new size with every pixel `fillColor`, keeping the pixel
  // storage when it is large enough, so a bitmap redrawn at changing sizes
  // stops allocating once it has held its largest. A new size drops the GPU
  // copy. Throws rt::Error like the constructor; a disposed bitmap stays empty.
  void resize(int width, int height, uint32_t fillColor = 0);
  // Takes `pixels` (straight ARGB, width × height of them, row by row) as the
  // bitmap's own, with that size, without copying them; an opaque bitmap
  // makes their alpha full. A new size drops the GPU copy. Throws rt::Error
  // like the constructor, or when the count does not match the size.
  void adoptPixels(int width, int height, std::vector<uint32_t> pixels);
  // Frees the pixels (and the GPU copy); the bitmap then reads as empty.
  // While a screen changes (DeferredFrees::Collecting) the storage is freed
  // over the next frames instead, as it is when the bitmap itself goes then.
  void dispose();
  void lock() { ++lockDepth_; }
  void unlock() { if (lockDepth_ > 0) --lockDepth_; }

  // Straight ARGB, row by row; null after dispose.
  const uint32_t* pixels() const { return pixels_.empty() ? nullptr : pixels_.data(); }
  // Direct writes must be followed by markDirty().
  uint32_t* mutablePixels() { return pixels_.empty() ? nullptr : pixels_.data(); }
  void markDirty() { ++version_; }
  uint64_t version() const { return version_; }
  TextureHandle* texture() const { return texture_.get(); }
  void setTexture(std::unique_ptr<TextureHandle> texture) { texture_ = std::move(texture); }

 private:
  struct PixelRect {
    int left, top, right, bottom;
    bool empty() const { return right <= left || bottom <= top; }
  };
  PixelRect clipToBounds(const Rectangle& rect) const;
  uint32_t stored(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }
  // Normal drawing of `src` moved by whole pixels, nearest texels, no colour transform.
  void copyMovedByWholePixels(const BitmapData& src, int dx, int dy, const PixelRect& area);
  void drawPixelsThrough(const BitmapData& source, const Matrix& matrix, const ColorTransform* ct, BlendMode mode,
                         const PixelRect& area, bool smoothing);

  int width_;
  int height_;
  bool transparent_;
  bool disposed_ = false;
  int lockDepth_ = 0;
  uint64_t version_ = 1;
  std::vector<uint32_t> pixels_;
  std::vector<uint32_t> scratch_;  // self-copies go through here
  // Where each column of a smoothed draw that neither turns nor skews
  // samples its source: the same on every row, so worked out once a draw.
  struct ColumnSample {
    int column0, column1;  // the texel columns left and right of the sample point
    float weight;          // toward column1
    bool inside;           // the pixel centre lands inside the source
  };
  std::vector<ColumnSample> columnSamples_;
  std::unique_ptr<TextureHandle> texture_;
};

}  // namespace display
