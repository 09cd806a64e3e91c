/*
 * Runs a point along quadratic curves joined end to end. addPoint only collects points and marks
 * the lengths stale; updatePath measures each curve and builds the shares of time at which curves
 * begin and end. update then picks the curve whose shares enclose scale and evaluates it.
 * setMotion calls updatePath first, since both the duration and start depend on its results.
 */
#include "brindlekit/tweens/motion/QuadPath.h"

#include <cmath>

#include "brindlekit/tweens/motion/QuadCurveLength.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

// Share of a curve; a curve of zero length gives 0 rather than NaN.
double curveShare(double value, double from, double to) {
  const double t = (value - from) / (to - from);
  return std::isfinite(t) ? t : 0;
}

}  // namespace

QuadPath* QuadPath::addPoint(double px, double py) {
  _updateCurve = true;
  _points.push_back(BkPoint::get(px, py));
  return this;
}

rt::Ref<BkPoint> QuadPath::getPoint(int32_t index) const {
  if (_points.empty()) throw rt::Error("No points have been added to the path yet.");
  const int32_t wrapped = index % static_cast<int32_t>(_points.size());
  if (wrapped < 0) return nullptr;
  return _points[static_cast<size_t>(wrapped)];
}

QuadPath* QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
  updatePath();
  duration = useDuration ? durationOrSpeed : durationFromSpeed(_distance, durationOrSpeed);
  start();
  return this;
}

void QuadPath::updatePath() {
  // Each curve adds a control and an end point to the first point, so n curves need 2n + 1 points.
  if (_points.size() % 2 == 0 || _points.size() < 3) {
    throw rt::Error("A QuadPath must have at least 3 points to operate and number of points must be a odd.");
  }
  if (!_updateCurve) return;
  _distance = 0;
  _updateCurve = false;
  _numSegs = static_cast<int32_t>((_points.size() - 1) / 2);
  _curveD.assign(static_cast<size_t>(_numSegs), 0);
  for (int32_t i = 0; i < _numSegs; ++i) {
    _curveD[i] = getCurveLength(*_points[2 * i], *_points[2 * i + 1], *_points[2 * i + 2]);
    _distance += _curveD[i];
  }
  // Curve i runs from _curveT[i] to _curveT[i + 1]: lengths 1 and 3 give 0, 0.25, 1.
  _curveT.assign(1, 0);
  double sum = 0;
  for (int32_t i = 0; i < _numSegs; ++i) {
    sum += _curveD[i];
    // A chain of zero length shares its time equally between its curves.
    _curveT.push_back(_distance > 0 ? sum / _distance : static_cast<double>(i + 1) / _numSegs);
  }
  // Rounding in the sum could leave the last share just off 1.
  _curveT.back() = 1;
}

double QuadPath::getCurveLength(const BkPoint& start, const BkPoint& control,
                                const BkPoint& finish) const {
  return QuadCurveLength::of(start.x(), start.y(), control.x(), control.y(), finish.x(), finish.y());
}

BkTween* QuadPath::start() {
  _index = backward ? _numSegs - 1 : 0;
  return BkTween::start();
}

void QuadPath::update(double elapsed) {
  Motion::update(elapsed);
  // After addPoint the shares no longer match the points, so the object stays where it is until
  // updatePath has run.
  if (_numSegs < 1 || _updateCurve) {
    postUpdate();
    return;
  }
  const std::vector<double>& T = _curveT;
  double t = 0;
  if (!backward) {
    if (_index < _numSegs - 1) {
      while (scale > T[_index + 1]) {
        if (++_index == _numSegs - 1) break;
      }
    }
    // With shares 0, 0.25, 1 and scale 0.5 this is curve 1 at t = 0.25 / 0.75, a third of the way.
    t = curveShare(scale, T[_index], T[_index + 1]);
    _a = _points[2 * _index];
    _b = _points[2 * _index + 1];
    _c = _points[2 * _index + 2];
  } else {
    if (_index > 0) {
      while (T[_index] > scale) {
        if (--_index == 0) break;
      }
    }
    // Backward, the share is measured from the curve's far end and the end points swap roles; the
    // control point stays. Shares 0, 0.25, 1 and scale 0.5 give curve 1 at t = 2/3.
    t = curveShare(scale, T[_index + 1], T[_index]);
    _a = _points[2 * _index + 2];
    _b = _points[2 * _index + 1];
    _c = _points[2 * _index];
  }
  const double u = 1 - t;
  x = _a->x() * u * u + 2 * _b->x() * u * t + _c->x() * t * t;
  y = _a->y() * u * u + 2 * _b->y() * u * t + _c->y() * t * t;
  postUpdate();
}

void QuadPath::destroy() {
  Motion::destroy();
  for (auto& point : _points) point->put();
  _points.clear();
  _a = nullptr;
  _b = nullptr;
  _c = nullptr;
}

}  // namespace brindlekit
