/*
 * Paints the transition pictures in code, pixel by pixel. The square and diamond strips test each
 * pixel against a rule, the disc strip takes pixels from a list sorted by distance, and the
 * gradient follows a curve fitted through fixed levels. Each public function creates its bitmap
 * class on the first call and returns the same reference afterwards.
 */
#include "brindlekit/addons/transition/TransitionGraphics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "brindlekit/system/BkAssets.h"
#include "display/BitmapData.h"

namespace brindlekit::TransitionGraphics {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// The middle of pixel indices 0 to 31 lies between 15 and 16, so shapes are symmetric and the
// nearest pixels are 0.5 away on each axis.
constexpr double kCentre = 15.5;

// Paints frame k of a strip with every pixel the rule accepts for it.
rt::Ref<display::BitmapData> paintStrip(const std::function<bool(int frame, int x, int y)>& opaque) {
  auto strip = rt::make<display::BitmapData>(kTileSize * kTileFrames, kTileSize, true, 0u);
  for (int frame = 0; frame < kTileFrames; ++frame) {
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x) {
        if (opaque(frame, x, y)) strip->setPixel32(frame * kTileSize + x, y, kOpaqueWhite);
      }
    }
  }
  return strip;
}

bool squareRule(int frame, int x, int y) {
  if (frame == 0) return false;
  if (frame == kTileFrames - 1) return true;
  // The larger axis distance decides, giving a square 2 * frame pixels wide: frame 1 accepts
  // distances up to 0.5, columns 15 and 16, and frame 15 accepts up to 14.5, columns 1 to 30.
  return std::max(std::abs(x - kCentre), std::abs(y - kCentre)) <= frame - 0.5;
}

bool diamondRule(int frame, int x, int y) {
  if (frame == 0) return false;
  if (frame == kTileFrames - 1) return true;
  // The sum of the distances runs from 1 in the middle to 31 in the corners, hence two units per
  // frame. Frame 1 takes the four middle pixels; frame 15 stops at 29 and leaves three pixels
  // clear in each corner.
  return std::abs(x - kCentre) + std::abs(y - kCentre) <= 2 * frame - 1;
}

// Opaque pixel counts of the disc frames 1 to 15. A disc takes the pixels
// nearest the centre first; where a count ends inside a ring of equally
// distant pixels, that ring is taken in row order up to the count.
constexpr std::array<int, 15> kCircleCounts = {4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020};

const std::vector<int>& pixelsByDistance() {
  static const std::vector<int> order = [] {
    std::vector<int> pixels(kTileSize * kTileSize);
    for (int i = 0; i < kTileSize * kTileSize; ++i) pixels[i] = i;
    auto distance = [](int i) {
      const double dx = i % kTileSize - kCentre, dy = i / kTileSize - kCentre;
      return dx * dx + dy * dy;
    };
    // The sort must be stable: equally distant pixels have to stay in row order for a count that
    // ends inside a ring. Squares of half-integers are exact in a double, so such ties really
    // compare equal.
    std::stable_sort(pixels.begin(), pixels.end(), [&](int a, int b) { return distance(a) < distance(b); });
    return pixels;
  }();
  return order;
}

rt::Ref<display::BitmapData> paintCircleStrip() {
  auto strip = rt::make<display::BitmapData>(kTileSize * kTileFrames, kTileSize, true, 0u);
  const std::vector<int>& order = pixelsByDistance();
  for (int frame = 1; frame < kTileFrames; ++frame) {
    const int count = frame == kTileFrames - 1 ? kTileSize * kTileSize : kCircleCounts[frame - 1];
    for (int n = 0; n < count; ++n) {
      strip->setPixel32(frame * kTileSize + order[n] % kTileSize, order[n] / kTileSize, kOpaqueWhite);
    }
  }
  return strip;
}

// A smoothstep from 255 at s = 78 down to 0 at s = 176; halfway, at s = 127, t is 0.5 and the
// result 127.5.
double smoothFall(int s) {
  const double t = std::clamp((s - 78) / 98.0, 0.0, 1.0);
  return 255 * (1 - t * t * (3 - 2 * t));
}

// Levels the gradient passes through exactly; between them the smooth fall
// is bent by the interpolated difference, which keeps it monotonic.
struct Anchor {
  int s;
  int level;
};
// Keep s strictly ascending: the lookup takes the first segment whose end reaches s and divides by
// the segment's length.
constexpr std::array<Anchor, 7> kAnchors = {{{84, 255}, {85, 254}, {100, 221}, {127, 128}, {150, 48}, {169, 1}, {170, 0}}};

rt::Ref<display::BitmapData> paintGradient() {
  auto bitmap = rt::make<display::BitmapData>(128, 128, false, 0xFF000000u);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const uint32_t level = static_cast<uint32_t>(diagonalGradientLevel(x + y));
      // TransitionFade::getGradient copies the red channel into alpha, so level 255 becomes solid
      // and 0 clear.
      bitmap->setPixel32(x, y, 0xFF000000u | level << 16 | level << 8 | level);
    }
  }
  return bitmap;
}


}  // namespace

int diagonalGradientLevel(int s) {
  if (s <= kAnchors.front().s) return 255;
  if (s >= kAnchors.back().s) return 0;
  for (size_t i = 1; i < kAnchors.size(); ++i) {
    const Anchor& a = kAnchors[i - 1];
    const Anchor& b = kAnchors[i];
    if (s > b.s) continue;
    const double errorA = a.level - smoothFall(a.s), errorB = b.level - smoothFall(b.s);
    const double correction = errorA + (errorB - errorA) * (s - a.s) / (b.s - a.s);
    // For s = 92, between anchors 85 and 100, the smooth fall is about 240.9 and the interpolated
    // correction about 0.9, which rounds to 242.
    return static_cast<int>(std::lround(std::clamp(smoothFall(s) + correction, 0.0, 255.0)));
  }
  return 0;
}

const BkBitmapClassRef& GraphicTransTileSquare() {
  static const BkBitmapClassRef c =
      BkAssets::embeddedBitmapClass("brindlekit.addons.transition.GraphicTransTileSquare", true,
                                    [] { return paintStrip(squareRule); });
  return c;
}

const BkBitmapClassRef& GraphicTransTileDiamond() {
  static const BkBitmapClassRef c =
      BkAssets::embeddedBitmapClass("brindlekit.addons.transition.GraphicTransTileDiamond", true,
                                    [] { return paintStrip(diamondRule); });
  return c;
}

const BkBitmapClassRef& GraphicTransTileCircle() {
  static const BkBitmapClassRef c =
      BkAssets::embeddedBitmapClass("brindlekit.addons.transition.GraphicTransTileCircle", true, paintCircleStrip);
  return c;
}

const BkBitmapClassRef& GraphicDiagonalGradient() {
  static const BkBitmapClassRef c =
      BkAssets::embeddedBitmapClass("brindlekit.addons.transition.GraphicDiagonalGradient", false, paintGradient);
  return c;
}

}  // namespace brindlekit::TransitionGraphics
