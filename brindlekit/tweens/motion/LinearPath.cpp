/*
 * Runs a point along a chain of straight segments. addPoint records the length covered up to each
 * point, updatePath turns these lengths into shares of the whole, and update finds the segment
 * whose shares enclose scale and interpolates inside it. setMotion needs at least two points,
 * because it calls updatePath before it starts the tween.
 */
#include "brindlekit/tweens/motion/LinearPath.h"

#include <cmath>

#include "runtime/Error.h"

namespace brindlekit {
namespace {

// Share of a segment; a segment of zero length has both ends on one point,
// so any share places the object the same.
double segmentShare(double value, double from, double to) {
  const double t = (value - from) / (to - from);
  return std::isfinite(t) ? t : 0;
}

}  // namespace

LinearPath* LinearPath::addPoint(double px, double py) {
  if (_last) {
    distance += std::sqrt((px - _last->x()) * (px - _last->x()) + (py - _last->y()) * (py - _last->y()));
    const size_t index = points.size();
    if (_pointD.size() <= index) _pointD.resize(index + 1, 0);
    // Length from the first point up to this one: points (0,0), (3,4), (3,10) give 0, 5, 11.
    _pointD[index] = distance;
  }
  _last = BkPoint::get(px, py);
  points.push_back(_last);
  return this;
}

rt::Ref<BkPoint> LinearPath::getPoint(int32_t index) const {
  if (points.empty()) throw rt::Error("No points have been added to the path yet.");
  const int32_t wrapped = index % static_cast<int32_t>(points.size());
  if (wrapped < 0) return nullptr;
  return points[static_cast<size_t>(wrapped)];
}

LinearPath* LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
  updatePath();
  duration = useDuration ? durationOrSpeed : durationFromSpeed(distance, durationOrSpeed);
  start();
  return this;
}

void LinearPath::updatePath() {
  if (points.size() < 2) throw rt::Error("A LinearPath must have at least 2 points to operate.");
  // Equal sizes mean no point was added since the last call. Otherwise all shares are redone,
  // since a longer path shrinks the earlier ones too.
  if (_pointT.size() == _pointD.size()) return;
  _pointT.resize(_pointD.size());
  for (size_t i = 0; i < _pointD.size(); ++i) {
    // A path whose points all coincide has no length: every point is at 0.
    _pointT[i] = distance > 0 ? _pointD[i] / distance : 0;
  }
}

BkTween* LinearPath::start() {
  _index = backward ? static_cast<int32_t>(points.size()) - 1 : 0;
  return BkTween::start();
}

void LinearPath::update(double elapsed) {
  Motion::update(elapsed);
  const int32_t n = static_cast<int32_t>(points.size());
  if (n < 2 || static_cast<int32_t>(_pointT.size()) < n) return;
  const std::vector<double>& T = _pointT;
  double t = 0;
  if (!backward) {
    if (_index < n - 1) {
      // With shares 0, 0.25, 1 and scale 0.5 the index moves to 1 and t is 0.25 / 0.75, a third of
      // that segment. A scale above 1 stays on the last segment and runs past its end.
      while (scale > T[_index + 1]) {
        if (++_index == n - 1) {
          _index = n - 2;
          break;
        }
      }
    }
    t = segmentShare(scale, T[_index], T[_index + 1]);
    _prevPoint = points[_index];
    _nextPoint = points[_index + 1];
  } else {
    if (_index > 0) {
      while (T[_index - 1] > scale) {
        if (--_index == 0) {
          _index = 1;
          break;
        }
      }
    }
    t = segmentShare(scale, T[_index], T[_index - 1]);
    _prevPoint = points[_index];
    _nextPoint = points[_index - 1];
  }
  x = _prevPoint->x() + (_nextPoint->x() - _prevPoint->x()) * t;
  y = _prevPoint->y() + (_nextPoint->y() - _prevPoint->y()) * t;
  // Places the object on the point just computed, so here it doesn't trail by a step.
  postUpdate();
}

void LinearPath::destroy() {
  Motion::destroy();
  for (auto& point : points) point->put();
  points.clear();
  _last = nullptr;
  _prevPoint = nullptr;
  _nextPoint = nullptr;
}

}  // namespace brindlekit
