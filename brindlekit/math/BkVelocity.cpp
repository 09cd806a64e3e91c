/*
 * Derives a speed from distance and time, and velocity points from an angle and a speed, with
 * degrees converted to radians first.
 */
#include "brindlekit/math/BkVelocity.h"

#include "brindlekit/math/Int32.h"

namespace brindlekit {

int32_t BkVelocity::speedFor(int32_t distance, int32_t maxTimeMs) {
  // 100 in 3000 ms gives 33.
  return toInt32(distance / (maxTimeMs / 1000.0));
}

rt::Ref<BkPoint> BkVelocity::velocityFromAngle(double angleDegrees, double speed) {
  return velocityFromRadians(angleDegrees * BkAngle::get_TO_RAD(), speed);
}

rt::Ref<BkPoint> BkVelocity::velocityFromRadians(double radians, double speed) {
  return BkPoint::get(std::cos(radians) * speed, std::sin(radians) * speed);
}

}  // namespace brindlekit
