/*
 * Runs a point along a cubic Bézier curve over a set time: setMotion stores the four points and
 * starts the tween, and update turns the tween's scale into x and y.
 */
#include "brindlekit/tweens/motion/CubicMotion.h"

namespace brindlekit {
namespace {

double cubic(double t, double from, double a, double b, double to) {
  // The Bernstein form gathered by powers of t: t = 0 leaves from, and at t = 1 the control terms
  // cancel and leave to.
  return t * t * t * (3 * (a - b) + to - from) + 3 * t * t * (from - 2 * a + b) +
         3 * t * (a - from) + from;
}

}  // namespace

CubicMotion* CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX,
                                    double bY, double toX, double toY, double seconds) {
  _fromX = x = fromX;
  _fromY = y = fromY;
  _aX = aX;
  _aY = aY;
  _bX = bX;
  _bY = bY;
  _toX = toX;
  _toY = toY;
  duration = seconds;
  start();
  return this;
}

void CubicMotion::update(double elapsed) {
  Motion::update(elapsed);
  x = cubic(scale, _fromX, _aX, _bX, _toX);
  y = cubic(scale, _fromY, _aY, _bY, _toY);
  if (finished) postUpdate();
}

}  // namespace brindlekit
