/*
 * Carries a point through one full turn of a circle as progress goes from 0 to 1, computing angle
 * and position afresh at each step; angles are kept in radians.
 */
#include "brindlekit/tweens/motion/CircularMotion.h"

#include <cmath>
#include <numbers>

namespace brindlekit {

CircularMotion* CircularMotion::setMotion(double centerX, double centerY, double radius,
                                          double startAngle, bool clockwise,
                                          double durationOrSpeed, bool useDuration) {
  _centerX = centerX;
  _centerY = centerY;
  _radius = radius;
  // Converts degrees to radians with the sign flipped: 90 becomes −π/2, so the point starts at
  // centerY − radius.
  _angleStart = angle = startAngle * std::numbers::pi / -180;
  // This is a signed full turn added to the start angle, not an end angle.
  _angleFinish = clockwise ? std::numbers::pi * 2 : -std::numbers::pi * 2;
  // The circumference is computed from _radius, which therefore has to be set by now.
  duration = useDuration ? durationOrSpeed : durationFromSpeed(get_circumference(), durationOrSpeed);
  x = _centerX + std::cos(_angleStart) * _radius;
  y = _centerY + std::sin(_angleStart) * _radius;
  start();
  return this;
}

double CircularMotion::get_circumference() const { return std::numbers::pi * 2 * _radius; }

void CircularMotion::update(double elapsed) {
  Motion::update(elapsed);
  angle = _angleStart + _angleFinish * scale;
  x = _centerX + std::cos(angle) * _radius;
  y = _centerY + std::sin(angle) * _radius;
  if (finished) postUpdate();
}

}  // namespace brindlekit
