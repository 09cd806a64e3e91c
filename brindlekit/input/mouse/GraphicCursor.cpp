/*
 * Paints the default arrow cursor from a polygon of seven corners, without an image file. For each
 * pixel centre, an inside test and the distance to the nearest edge together decide between
 * transparent, dark outline and shaded fill.
 */
#include "brindlekit/input/mouse/GraphicCursor.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/system/BkAssets.h"

namespace brindlekit {

namespace {

// The arrow's outline, tip first, in pixel-centre coordinates.
constexpr double kArrow[][2] = {{0, 0}, {0, 26}, {6, 20}, {11, 31}, {15, 29}, {10, 18.5}, {18, 18.5}};
constexpr int kCorners = sizeof(kArrow) / sizeof(kArrow[0]);

// Even-odd test: each edge crossed to the right of the point flips the result. An edge counts only
// if its ends lie on different sides of py, so horizontal edges are skipped and the division never
// sees yi equal to yj.
bool inside(double px, double py) {
  bool in = false;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    const double xi = kArrow[i][0], yi = kArrow[i][1], xj = kArrow[j][0], yj = kArrow[j][1];
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double distanceToSegment(double px, double py, const double* a, const double* b) {
  // Projects the point on the line and clamps to the segment's ends. The two ends must differ, or
  // the division is by zero.
  const double dx = b[0] - a[0], dy = b[1] - a[1];
  const double t = std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(px - (a[0] + t * dx), py - (a[1] + t * dy));
}

double distanceToOutline(double px, double py) {
  double nearest = 1e9;
  for (int i = 0, j = kCorners - 1; i < kCorners; j = i++) {
    nearest = std::min(nearest, distanceToSegment(px, py, kArrow[j], kArrow[i]));
  }
  return nearest;
}

}  // namespace

rt::Ref<display::BitmapData> GraphicCursor::paint() {
  auto bitmap = rt::make<display::BitmapData>(WIDTH, HEIGHT, true, 0x00000000u);
  for (int py = 0; py < HEIGHT; ++py) {
    for (int px = 0; px < WIDTH; ++px) {
      const double cx = px + 0.5, cy = py + 0.5;
      const bool in = inside(cx, cy) || (px == 0 && py == 0);
      const double edge = distanceToOutline(cx, cy);
      if (!in && edge > 0.9) continue;
      // The outline is 0.9 wide outside the shape and 1.2 inside it.
      if (edge <= 1.2 || !in) {
        bitmap->setPixel32(px, py, 0xFF202020u);
        continue;
      }
      // Lighter towards the top-left, a soft grey towards the lower right.
      const auto shade = static_cast<uint32_t>(255 - std::min(60.0, (cx + cy) * 1.5));
      // At centre (4.5, 10.5) the shade is 255 - 22.5, cut to 232; the cap of 60 keeps it at 195
      // or more.
      bitmap->setPixel32(px, py, 0xFF000000u | (shade << 16) | (shade << 8) | shade);
    }
  }
  return bitmap;
}

const BkBitmapClassRef& GraphicCursor::imageClass() {
  static const BkBitmapClassRef cursor =
      BkAssets::embeddedBitmapClass("brindlekit.input.mouse._BkMouse.GraphicCursor", true, paint);
  return cursor;
}

}  // namespace brindlekit
