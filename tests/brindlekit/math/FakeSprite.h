#pragma once
// The parts of a sprite that angle, distance and velocity functions read and
// write: position, origin, facing and the motion points.
#include <cstdint>

#include "brindlekit/math/BkPoint.h"
#include "runtime/Object.h"

namespace brindlekit::testing {

struct FakeSprite {
  FakeSprite(double x, double y, double originX = 0, double originY = 0)
      : x(x), y(y), origin(rt::make<BkPoint>(originX, originY)) {}

  // On a camera that is neither scrolled nor zoomed: the position itself.
  rt::Ref<BkPoint> getScreenPosition() const { return BkPoint::get(x, y); }

  double x;
  double y;
  rt::Ref<BkPoint> origin;
  int32_t facing = 0x0010;
  rt::Ref<BkPoint> velocity = rt::make<BkPoint>();
  rt::Ref<BkPoint> acceleration = rt::make<BkPoint>();
  rt::Ref<BkPoint> maxVelocity = rt::make<BkPoint>();
};

// A touch whose screen position is read through accessors.
struct FakeTouch {
  double screenX() const { return sx; }
  double screenY() const { return sy; }
  double sx;
  double sy;
};

}  // namespace brindlekit::testing
