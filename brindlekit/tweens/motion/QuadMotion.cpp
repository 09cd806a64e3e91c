/*
 * Runs a point along a quadratic Bézier curve: setMotion stores the three points and derives the
 * time, and update evaluates the curve at scale.
 */
#include "brindlekit/tweens/motion/QuadMotion.h"

#include "brindlekit/tweens/motion/QuadCurveLength.h"

namespace brindlekit {

QuadMotion* QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY,
                                  double toX, double toY, double durationOrSpeed,
                                  bool useDuration) {
  _fromX = x = fromX;
  _fromY = y = fromY;
  _controlX = controlX;
  _controlY = controlY;
  _toX = toX;
  _toY = toY;
  _distance = -1;
  // x and y already hold the start here, so get_distance measures the whole curve and not the rest
  // of an earlier one.
  duration = useDuration ? durationOrSpeed : durationFromSpeed(get_distance(), durationOrSpeed);
  start();
  return this;
}

double QuadMotion::get_distance() const {
  if (_distance >= 0) return _distance;
  return QuadCurveLength::of(x, y, _controlX, _controlY, _toX, _toY);
}

void QuadMotion::update(double elapsed) {
  Motion::update(elapsed);
  const double t = scale;
  const double u = 1 - t;
  x = _controlX * 2 * u * t + _fromX * u * u + _toX * t * t;
  y = _controlY * 2 * u * t + _fromY * u * u + _toY * t * t;
  // Motion::update placed the previous point, so the last step places the object again.
  if (finished) postUpdate();
}

}  // namespace brindlekit
