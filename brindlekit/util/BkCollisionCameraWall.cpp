// Walls around a camera's view, built from tile blocks.
#include <cmath>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/tile/BkTileblock.h"
#include "brindlekit/util/BkCollision.h"

namespace brindlekit {

namespace {

// Flooring puts a fractional camera position on the pixel up and to the left, below zero as well:
// -0.5 becomes -1, where a bare cast would give 0.
rt::Ref<BkTileblock> wall(double x, double y, int32_t width, int32_t height) {
  return rt::make<BkTileblock>(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)), width,
                               height);
}

}  // namespace

rt::Ref<BkTypedGroup<BkTileblock>> BkCollision::createCameraWall(BkCamera* camera, bool placeOutside,
                                                                 int32_t thickness, bool adjustWorldBounds) {
  auto walls = rt::make<BkTypedGroup<BkTileblock>>();
  // Without a camera the caller gets an empty group rather than a null reference.
  if (!camera) return walls;
  const double cx = camera->x;
  const double cy = camera->y;
  const int32_t cw = camera->width;
  const int32_t ch = camera->height;
  const int32_t t = thickness;
  const int32_t sideHeight = ch - 2 * t;
  // Outside, the top and bottom strips reach past both sides to fill the corners: a 640-wide view
  // with t 16 needs 672.
  const int32_t across = placeOutside ? cw + 2 * t : cw;
  if (placeOutside) {
    walls->add(wall(cx - t, cy + t, t, sideHeight));
    walls->add(wall(cx + cw, cy + t, t, sideHeight));
    walls->add(wall(cx - t, cy - t, across, t));
    walls->add(wall(cx - t, cy + ch, across, t));
  } else {
    // Inside, the sides start below the top strip and end where the bottom one begins, so no
    // blocks overlap: ch 480 and t 16 leave 448.
    walls->add(wall(cx, cy + t, t, sideHeight));
    walls->add(wall(cx + cw - t, cy + t, t, sideHeight));
    walls->add(wall(cx, cy, across, t));
    walls->add(wall(cx, cy + ch - t, across, t));
  }
  // The shared rectangle is changed in place, so other holders of it see the new bounds.
  if (adjustWorldBounds && BkG::worldBounds) {
    if (placeOutside) {
      BkG::worldBounds->set(cx - t, cy - t, cw + 2 * t, ch + 2 * t);
    } else {
      BkG::worldBounds->set(cx, cy, cw, ch);
    }
  }
  return walls;
}

}  // namespace brindlekit
