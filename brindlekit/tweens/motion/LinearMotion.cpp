/*
 * Runs a point along a straight line, as start plus move times scale, with the time either given
 * or worked out from the line's length and a speed.
 */
#include "brindlekit/tweens/motion/LinearMotion.h"

#include <cmath>

namespace brindlekit {

LinearMotion* LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                      double durationOrSpeed, bool useDuration) {
  _fromX = x = fromX;
  _fromY = y = fromY;
  _moveX = toX - fromX;
  _moveY = toY - fromY;
  _distance = -1;
  duration = useDuration ? durationOrSpeed : durationFromSpeed(get_distance(), durationOrSpeed);
  start();
  return this;
}

double LinearMotion::get_distance() {
  if (_distance >= 0) return _distance;
  _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
  return _distance;
}

void LinearMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = _fromX + _moveX * scale;
  y = _fromY + _moveY * scale;
  // Being at the end counts only once the time has run out too; a line of zero length is at its
  // end from the first step.
  if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration) {
    finished = true;
  }
  if (finished) postUpdate();
}

}  // namespace brindlekit
