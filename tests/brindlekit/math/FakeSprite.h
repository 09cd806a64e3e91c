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

  double x;
  double y;
  rt::Ref<BkPoint> origin;
  int32_t facing = 0x0010;
  rt::Ref<BkPoint> velocity = rt::make<BkPoint>();
  rt::Ref<BkPoint> acceleration = rt::make<BkPoint>();
  rt::Ref<BkPoint> maxVelocity = rt::make<BkPoint>();
};

}  // namespace brindlekit::testing
