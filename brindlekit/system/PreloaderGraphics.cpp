#include "brindlekit/system/PreloaderGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brindlekit/system/BkAssets.h"
#include "display/BitmapData.h"

namespace brindlekit::PreloaderGraphics {

namespace {

// Distance of a pixel's centre from the picture's centre.
double distanceFromCentre(int x, int y) {
  const double half = kSize / 2.0;
  return std::hypot(x + 0.5 - half, y + 0.5 - half);
}

// A picture of one colour whose opacity (0 to 1) depends on the distance.
rt::Ref<display::BitmapData> paint(uint32_t rgb, double (*opacity)(double distance)) {
  auto picture = rt::make<display::BitmapData>(kSize, kSize, true, 0u);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double a = std::clamp(opacity(distanceFromCentre(x, y)), 0.0, 1.0);
      picture->setPixel32(x, y, (static_cast<uint32_t>(std::lround(a * 255)) << 24) | rgb);
    }
  }
  return picture;
}

double lightOpacity(double distance) {
  const double outside = distance / (kSize / 2.0);
  return (1 - outside) * (1 - outside) * (outside < 1 ? 1 : 0);
}

double cornerOpacity(double distance) {
  // Clear up to three quarters of the half size, full at the corners.
  const double clearTo = kSize * 0.375;
  const double corner = kSize / 2.0 * std::sqrt(2.0);
  return (distance - clearTo) / (corner - clearTo);
}

}  // namespace

const BkBitmapClassRef& GraphicLogoLight() {
  static const BkBitmapClassRef c = BkAssets::embeddedBitmapClass(
      "brindlekit.system._BkPreloader.GraphicLogoLight", true, [] { return paint(0xFFFFFF, lightOpacity); });
  return c;
}

const BkBitmapClassRef& GraphicLogoCorners() {
  static const BkBitmapClassRef c = BkAssets::embeddedBitmapClass(
      "brindlekit.system._BkPreloader.GraphicLogoCorners", true, [] { return paint(0x000000, cornerOpacity); });
  return c;
}

}  // namespace brindlekit::PreloaderGraphics
