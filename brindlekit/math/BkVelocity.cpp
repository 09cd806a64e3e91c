#include "brindlekit/math/BkVelocity.h"

#include "brindlekit/math/Int32.h"

namespace brindlekit {

double BkVelocity::computeVelocity(double velocity, double acceleration, double drag, double max,
                                   double elapsed) {
  // NaN counts as "not zero" in these tests, as written.
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    double d = drag * elapsed;
    if (velocity - d > 0) {
      velocity -= d;
    } else if (velocity + d < 0) {
      velocity += d;
    } else {
      velocity = 0;
    }
  }
  if (velocity != 0 && max != 0) {
    if (velocity > max) {
      velocity = max;
    } else if (velocity < -max) {
      velocity = -max;
    }
  }
  return velocity;
}

int32_t BkVelocity::speedFor(int32_t distance, int32_t maxTimeMs) {
  return toInt32(distance / (maxTimeMs / 1000.0));
}

rt::Ref<BkPoint> BkVelocity::velocityFromAngle(double angleDegrees, double speed) {
  return velocityFromRadians(angleDegrees * BkAngle::get_TO_RAD(), speed);
}

rt::Ref<BkPoint> BkVelocity::velocityFromRadians(double radians, double speed) {
  return BkPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}

}  // namespace brindlekit
