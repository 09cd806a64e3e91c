#pragma once
// Moves an object along a chain of quadratic Bézier curves sharing their end
// points (start, control, end, control, end, …); each curve gets a share of
// the time proportional to its arc length. Points come from the point pool
// and go back to it when the path is destroyed.
#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class QuadPath : public Motion {
 public:
  explicit QuadPath(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  QuadPath* addPoint(double x = 0, double y = 0);
  // Null for a negative index; indices wrap around the number of points.
  rt::Ref<BkPoint> getPoint(int32_t index = 0) const;
  QuadPath* setMotion(double durationOrSpeed, bool useDuration = true);
  void updatePath();
  double getCurveLength(const BkPoint& start, const BkPoint& control, const BkPoint& finish) const;

  void destroy() override;
  void update(double elapsed) override;
  BkTween* start() override;

  std::vector<rt::Ref<BkPoint>> _points;
  double _distance = 0;
  int32_t _index = 0;
  int32_t _numSegs = 0;
  bool _updateCurve = true;
  std::vector<double> _curveT;
  std::vector<double> _curveD;
  rt::Ref<BkPoint> _a;
  rt::Ref<BkPoint> _b;
  rt::Ref<BkPoint> _c;
};

}  // namespace brindlekit
