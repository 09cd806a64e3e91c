/*
 * Turns a list of ARGB colours into a linear gradient and delivers it as a bitmap, a column of
 * colours, a sprite or an overlay on an existing image. createGradientMatrix() works out the
 * geometry, alphas and colour stops, and createGradientBitmapData() paints a shape with them. The
 * other functions all start from that bitmap. A chunkSize above 1 gives visible bands: the
 * gradient is painted at a reduced height and then stretched. The second half makes the same
 * functions callable by name.
 */
#include "brindlekit/util/BkGradient.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkSprite.h"
#include "display/BitmapData.h"
#include "display/Shape.h"

namespace brindlekit {

namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

GradientDescription BkGradient::createGradientMatrix(uint32_t width, uint32_t height,
                                                     const std::vector<uint32_t>& colors, uint32_t chunkSize,
                                                     int32_t rotation) {
  GradientDescription d;
  d.matrix.identity();
  // The rotation comes in degrees and the gradient box expects radians. 90 degrees becomes about
  // 1.571, which runs the gradient from top to bottom.
  const double angle = (PI / 180) * rotation;
  // Zero is handled here as well as in createGradientBitmapData(), because the registered
  // createGradientMatrix calls this function directly.
  const double chunk = chunkSize == 0 ? 1.0 : static_cast<double>(chunkSize);
  // The box matches the reduced picture, not the final one: a height of 100 with chunks of 4 gives
  // a box 25 high.
  d.matrix.createGradientBox(width, height / chunk, angle, 0, 0);
  // Takes the top byte as a fraction, so 0x80FF0000 gives 128 / 255, about 0.502.
  for (uint32_t c : colors) d.alpha.push_back(((c >> 24) & 0xFF) / 255.0);
  const size_t n = colors.size();
  // Two colours need only the end stops. Returning here also keeps n - 1 away from the division
  // below, where one colour would give zero and an empty list would wrap around.
  if (n <= 2) {
    d.ratio = {0, 255};
    return d;
  }
  // The step is cut to a whole number: five colours give 255 / 4 = 63.75, so 63, and the stops are
  // 0, 63, 126, 189 and 255. The last stop is added separately so that rounding cannot leave it
  // short of 255.
  const int32_t step = static_cast<int32_t>(255 / static_cast<double>(n - 1));
  d.ratio.push_back(0);
  for (size_t i = 1; i + 1 < n; ++i) d.ratio.push_back(static_cast<int32_t>(i) * step);
  d.ratio.push_back(255);
  return d;
}

rt::Ref<display::BitmapData> BkGradient::createGradientBitmapData(uint32_t width, uint32_t height,
                                                                  const std::vector<uint32_t>& colors,
                                                                  uint32_t chunkSize, int32_t rotation,
                                                                  bool interpolate) {
  // The sizes are raised before the matrix is computed, so the matrix, the shape and the bitmap
  // all agree on them.
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  if (chunkSize == 0) chunkSize = 1;  // a band of no rows would divide by zero
  const GradientDescription d = createGradientMatrix(width, height, colors, chunkSize, rotation);
  auto shape = rt::make<display::Shape>();
  std::vector<uint32_t> rgb;
  // The fill takes colour and opacity in separate lists. The alpha byte is cleared here because
  // d.alpha already carries it.
  for (uint32_t c : colors) rgb.push_back(c & 0xFFFFFF);
  std::vector<double> ratios(d.ratio.begin(), d.ratio.end());
  const std::vector<double>& alphas = d.alpha;
  // The fill has to begin before the rectangle is drawn, since it applies to the shapes that
  // follow it.
  shape->graphics()->beginGradientFill(
      display::GradientType::Linear, rgb, alphas, ratios, d.matrix,
      interpolate ? display::InterpolationMethod::RGB : display::InterpolationMethod::LinearRGB);
  shape->graphics()->drawRect(0, 0, width, height / static_cast<double>(chunkSize));
  // Starts fully transparent, so translucent colours keep their own alpha instead of mixing with a
  // background.
  auto result = rt::make<display::BitmapData>(static_cast<int>(width), static_cast<int>(height), true, 0u);
  if (chunkSize == 1) {
    result->draw(*shape);
    return result;
  }
  // Whole bands only: a height of 10 with chunks of 4 gives 2 rows, which cover 8 rows once
  // stretched.
  const int bandRows = static_cast<int>(height / chunkSize);
  // A chunk taller than the picture leaves no band to paint, and the bitmap is returned still
  // transparent.
  if (bandRows <= 0) return result;
  auto bands = rt::make<display::BitmapData>(static_cast<int>(width), bandRows, true, 0u);
  bands->draw(*shape);
  display::Matrix stretch;
  // Scales only vertically, so each painted row becomes chunkSize rows of one colour while the
  // width stays as it is.
  stretch.scale(1, chunkSize);
  result->draw(*bands, stretch);
  return result;
}

std::vector<uint32_t> BkGradient::createGradientArray(uint32_t width, uint32_t height,
                                                      const std::vector<uint32_t>& colors, uint32_t chunkSize,
                                                      int32_t rotation, bool interpolate) {
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  std::vector<uint32_t> rows;
  // Samples column 0 alone, giving one ARGB value per row from the top. There is at least one
  // entry, since a height of 0 was raised to 1.
  for (int y = 0; y < bitmap->height(); ++y) rows.push_back(bitmap->getPixel32(0, y));
  return rows;
}

rt::Ref<BkSprite> BkGradient::createGradientBkSprite(uint32_t width, uint32_t height,
                                                     const std::vector<uint32_t>& colors, uint32_t chunkSize,
                                                     int32_t rotation, bool interpolate) {
  auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  auto sprite = rt::make<BkSprite>();
  sprite->set_pixels(bitmap);
  return sprite;
}

rt::Ref<display::BitmapData> BkGradient::overlayGradientOnBitmapData(const rt::Ref<display::BitmapData>& dest,
                                                                     int32_t width, int32_t height,
                                                                     const std::vector<uint32_t>& colors,
                                                                     int32_t destX, int32_t destY,
                                                                     uint32_t chunkSize, int32_t rotation,
                                                                     bool interpolate) {
  if (!dest) return dest;
  // The lower bound matters as much as the upper one, because the value is cast to unsigned below,
  // where -1 would become 4294967295. For a target 100 wide, 250 becomes 100 and -5 becomes 0.
  width = std::max(0, std::min(width, dest->width()));
  height = std::max(0, std::min(height, dest->height()));
  auto gradient = createGradientBitmapData(static_cast<uint32_t>(width), static_cast<uint32_t>(height), colors,
                                           chunkSize, rotation, interpolate);
  // The final true blends the gradient over the existing pixels by its alpha; without it the
  // pixels would be replaced.
  dest->copyPixels(*gradient, gradient->rect(), display::Point(destX, destY), nullptr, std::nullopt, true);
  // The gradient is a temporary of this function, so its pixels can be released once they have
  // been copied.
  gradient->dispose();
  return dest;
}

rt::Ref<BkSprite> BkGradient::overlayGradientOnBkSprite(const rt::Ref<BkSprite>& dest, int32_t width,
                                                        int32_t height, const std::vector<uint32_t>& colors,
                                                        int32_t destX, int32_t destY, uint32_t chunkSize,
                                                        int32_t rotation, bool interpolate) {
  if (!dest) return dest;
  // Only the upper limit is applied here; negative sizes are raised to 0 in the call below, before
  // the cast to unsigned.
  if (dest->width < width) width = static_cast<int32_t>(dest->width);
  if (dest->height < height) height = static_cast<int32_t>(dest->height);
  auto sprite = createGradientBkSprite(static_cast<uint32_t>(std::max(0, width)),
                                       static_cast<uint32_t>(std::max(0, height)), colors, chunkSize, rotation,
                                       interpolate);
  // Stamping has to come before destroy(), as the helper sprite is the source of the pixels.
  dest->stamp(*sprite, destX, destY);
  sprite->destroy();
  return dest;
}

}  // namespace brindlekit

// ---------------------------------------------------------------- reflection

#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"

namespace brindlekit {

namespace {

using reflection_args::value;

// A missing colour list is read as an empty one, so the gradient functions receive a real vector
// in either case.
std::vector<uint32_t> colorsArg(rt::Args a, size_t i) {
  return value<std::vector<uint32_t>>(a, i, {});
}

}  // namespace

void BkGradient::registerClass() {
  if (rt::ClassRegistry::instance().classOf<BkGradient>() != nullptr) return;
  rt::ClassBuilder<BkGradient>("brindlekit.util.BkGradient")
      .staticMethod("createGradientBitmapData",
                    [](rt::Args a) {
                      // Omitted options fall back to chunks of 1, a rotation of 90 and interpolate
                      // set to true. The other registered functions repeat these defaults, so a
                      // change here has to be made in each of them.
                      return rt::Dynamic(createGradientBitmapData(
                          value<uint32_t>(a, 0, 0), value<uint32_t>(a, 1, 0), colorsArg(a, 2),
                          value<uint32_t>(a, 3, 1), value<int32_t>(a, 4, 90),
                          value<bool>(a, 5, true)));
                    })
      .staticMethod("createGradientArray",
                    [](rt::Args a) {
                      return rt::toDynamic(createGradientArray(
                          value<uint32_t>(a, 0, 0), value<uint32_t>(a, 1, 0), colorsArg(a, 2),
                          value<uint32_t>(a, 3, 1), value<int32_t>(a, 4, 90),
                          value<bool>(a, 5, true)));
                    })
      .staticMethod("createGradientBkSprite",
                    [](rt::Args a) {
                      return rt::Dynamic(createGradientBkSprite(
                          value<uint32_t>(a, 0, 0), value<uint32_t>(a, 1, 0), colorsArg(a, 2),
                          value<uint32_t>(a, 3, 1), value<int32_t>(a, 4, 90),
                          value<bool>(a, 5, true)));
                    })
      // The fill's matrix, alphas and colour stops as a record.
      .staticMethod("createGradientMatrix",
                    [](rt::Args a) {
                      const GradientDescription made =
                          createGradientMatrix(value<uint32_t>(a, 0, 0), value<uint32_t>(a, 1, 0), colorsArg(a, 2),
                                               value<uint32_t>(a, 3, 1), value<int32_t>(a, 4, 90));
                      auto record = rt::make<rt::AnonObject>();
                      // The matrix is copied number by number into a BkMatrix object, because the
                      // record holds runtime objects, not the plain struct.
                      record->set("matrix", rt::Dynamic(rt::make<BkMatrix>(made.matrix.a, made.matrix.b, made.matrix.c,
                                                                           made.matrix.d, made.matrix.tx, made.matrix.ty)));
                      record->set("alpha", rt::toDynamic(made.alpha));
                      record->set("ratio", rt::toDynamic(made.ratio));
                      return rt::Dynamic(record);
                    })
      .staticMethod("overlayGradientOnBkSprite",
                    [](rt::Args a) {
                      // The target sprite, the size and the position surround the colours here, so
                      // the list sits at index 3 and the options start at 6.
                      return rt::Dynamic(overlayGradientOnBkSprite(
                          reflection_args::object<BkSprite>(a, 0), value<int32_t>(a, 1, 0), value<int32_t>(a, 2, 0),
                          colorsArg(a, 3), value<int32_t>(a, 4, 0), value<int32_t>(a, 5, 0), value<uint32_t>(a, 6, 1),
                          value<int32_t>(a, 7, 90), value<bool>(a, 8, true)));
                    })
      .staticMethod("overlayGradientOnBitmapData", [](rt::Args a) {
        return rt::Dynamic(overlayGradientOnBitmapData(
            reflection_args::object<display::BitmapData>(a, 0), value<int32_t>(a, 1, 0),
            value<int32_t>(a, 2, 0), colorsArg(a, 3), value<int32_t>(a, 4, 0),
            value<int32_t>(a, 5, 0), value<uint32_t>(a, 6, 1), value<int32_t>(a, 7, 90),
            value<bool>(a, 8, true)));
      });
}

}  // namespace brindlekit
