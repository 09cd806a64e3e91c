#pragma once
// Pixel work on display-layer bitmaps: spacing the frames of a sheet apart
// with borders of repeated edge pixels, pre-rendering rotations, replacing a
// colour, blending per channel and comparing two bitmaps.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {
class BitmapData;
}

namespace brindlekit {

class BkBitmapDataUtil : public rt::Object {
 public:
  BkBitmapDataUtil() = delete;

  static rt::Ref<display::BitmapData> addSpacesAndBorders(const display::BitmapData& bitmap,
                                                          const rt::Ref<BkPoint>& frameSize = nullptr,
                                                          const rt::Ref<BkPoint>& spacing = nullptr,
                                                          const rt::Ref<BkPoint>& border = nullptr,
                                                          const rt::Ref<BkRect>& region = nullptr);
  // Fills each frame's border band with the frame's nearest edge pixel.
  static display::BitmapData& copyBorderPixels(display::BitmapData& bitmap, int32_t frameWidth, int32_t frameHeight,
                                               int32_t spaceX, int32_t spaceY, int32_t borderX, int32_t borderY,
                                               int32_t horizontalFrames, int32_t verticalFrames);
  // Copies of the brush turned by equal steps, one per cell of a near-square
  // grid, row by row; every cell of the grid is drawn, also past the count.
  static rt::Ref<display::BitmapData> generateRotations(const display::BitmapData& brush, int32_t frames = 16,
                                                        bool antiAliasing = false, bool autoBuffer = false);
  // The replaced positions when asked for; otherwise an empty list when
  // something was replaced and nothing when nothing was.
  static std::optional<std::vector<rt::Ref<BkPoint>>> replaceColor(display::BitmapData& bitmap, uint32_t color,
                                                                   uint32_t newColor, bool fetchPositions = false,
                                                                   const BkRect* rect = nullptr);
  // Blends `sourceRect` of the source into the destination at `destPoint`,
  // each channel weighted (256 takes the source, 0 keeps the destination).
  // Clips the rectangle and point in place.
  static void merge(const display::BitmapData& source, display::Rectangle& sourceRect, display::BitmapData& dest,
                    display::Point& destPoint, int32_t redMultiplier, int32_t greenMultiplier,
                    int32_t blueMultiplier, int32_t alphaMultiplier);
  static int32_t mergeColorComponent(int32_t source, int32_t dest, int32_t weight);
  // 0 for equal bitmaps, -3 for different widths, -4 for different heights,
  // otherwise a bitmap of the differences.
  static std::variant<int32_t, rt::Ref<display::BitmapData>> compare(const rt::Ref<display::BitmapData>& first,
                                                                     const rt::Ref<display::BitmapData>& second);
  static int32_t getDiff(int32_t value1, int32_t value2);
  static double getMemorySize(const display::BitmapData& bitmap);

  // Registers "brindlekit.util.BkBitmapDataUtil" for calls by name; a null bitmap
  // argument gives null.
  static void registerClass();

  // Scratch matrix of `generateRotations`, made once as the identity.
  static const rt::Ref<BkMatrix> matrix;
};

}  // namespace brindlekit
