#pragma once
// Linear gradients through any number of ARGB colours, drawn by the display
// layer's gradient fill: as a description (box matrix, alphas, stops), as a
// bitmap, as a column of colours, as a sprite, or over an existing bitmap or
// sprite. A chunk size above 1 computes the gradient at 1/chunk of the height
// and stretches it into bands of that many rows.
#include <cstdint>
#include <vector>

#include "display/geom/Matrix.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkSprite;

struct GradientDescription {
  display::Matrix matrix;
  std::vector<double> alpha;  // one per colour, 0 … 1
  std::vector<int32_t> ratio;  // colour stops, 0 … 255
};

class BkGradient : public rt::Object {
 public:
  BkGradient() = delete;
  // Makes the functions callable by name (scripts).
  static void registerClass();

  static GradientDescription createGradientMatrix(uint32_t width, uint32_t height, const std::vector<uint32_t>& colors,
                                                  uint32_t chunkSize = 1, int32_t rotation = 90);
  // Sizes of 0 become 1. Colours are mixed in RGB, or in linear RGB when
  // `interpolate` is false.
  static rt::Ref<display::BitmapData> createGradientBitmapData(uint32_t width, uint32_t height,
                                                               const std::vector<uint32_t>& colors,
                                                               uint32_t chunkSize = 1, int32_t rotation = 90,
                                                               bool interpolate = true);
  // One colour per row, read at x = 0.
  static std::vector<uint32_t> createGradientArray(uint32_t width, uint32_t height,
                                                   const std::vector<uint32_t>& colors, uint32_t chunkSize = 1,
                                                   int32_t rotation = 90, bool interpolate = true);
  static rt::Ref<BkSprite> createGradientBkSprite(uint32_t width, uint32_t height,
                                                  const std::vector<uint32_t>& colors, uint32_t chunkSize = 1,
                                                  int32_t rotation = 90, bool interpolate = true);
  // Paints the gradient (cut to the destination's size) over `dest` at (destX, destY).
  static rt::Ref<display::BitmapData> overlayGradientOnBitmapData(const rt::Ref<display::BitmapData>& dest,
                                                                  int32_t width, int32_t height,
                                                                  const std::vector<uint32_t>& colors,
                                                                  int32_t destX = 0, int32_t destY = 0,
                                                                  uint32_t chunkSize = 1, int32_t rotation = 90,
                                                                  bool interpolate = true);
  static rt::Ref<BkSprite> overlayGradientOnBkSprite(const rt::Ref<BkSprite>& dest, int32_t width, int32_t height,
                                                     const std::vector<uint32_t>& colors, int32_t destX = 0,
                                                     int32_t destY = 0, uint32_t chunkSize = 1, int32_t rotation = 90,
                                                     bool interpolate = true);
};

}  // namespace brindlekit
