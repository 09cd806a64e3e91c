#include "brindlekit/math/BkAngle.h"

namespace brindlekit {

namespace {
constexpr double kPi = 3.141592653589793;
}

double BkAngle::get_TO_DEG() { return 180 / kPi; }

double BkAngle::get_TO_RAD() { return kPi / 180; }

double BkAngle::wrapAngle(double angle) {
  if (!std::isfinite(angle)) return angle;  // no number of turns brings it in range
  // Far-off angles first lose whole turns in one step, so that they cannot
  // keep the loop below busy for ages; near ones go turn by turn.
  if (std::fabs(angle) > 360 * 64) angle = std::fmod(angle, 360);
  while (angle > 180) angle -= 360;
  while (angle < -180) angle += 360;
  return angle;
}

double BkAngle::asDegrees(double radians) { return (180 / kPi) * radians; }

double BkAngle::asRadians(double degrees) { return (kPi / 180) * degrees; }

double BkAngle::angleTo(double fromX, double fromY, double toX, double toY, bool inDegrees) {
  double angle = std::atan2(toY - fromY, toX - fromX);
  return inDegrees ? angle * get_TO_DEG() : angle;
}

double BkAngle::angleFromFacing(int32_t facing, bool inDegrees) {
  double degrees = 0;
  switch (facing) {
    case 0x0001: degrees = 180; break;
    case 0x0010: degrees = 0; break;
    case 0x0100: degrees = -90; break;
    case 0x0101: degrees = -135; break;
    case 0x0110: degrees = -45; break;
    case 0x1000: degrees = 90; break;
    case 0x1001: degrees = 135; break;
    case 0x1010: degrees = 45; break;
    default: degrees = 0; break;
  }
  return inDegrees ? degrees : degrees * get_TO_RAD();
}

rt::Ref<BkPoint> BkAngle::getCartesianCoords(double radius, double angleDegrees,
                                             const rt::Ref<BkPoint>& point) {
  rt::Ref<BkPoint> target = point ? point : BkPoint::get();
  double radians = angleDegrees * get_TO_RAD();
  target->set_x(radius * std::cos(radians));
  target->set_y(radius * std::sin(radians));
  return target;
}

rt::Ref<BkPoint> BkAngle::getPolarCoords(double x, double y, const rt::Ref<BkPoint>& point) {
  rt::Ref<BkPoint> target = point ? point : BkPoint::get();
  target->set_x(std::sqrt(x * x + y * y));
  target->set_y(std::atan2(y, x) * get_TO_DEG());
  return target;
}

}  // namespace brindlekit
