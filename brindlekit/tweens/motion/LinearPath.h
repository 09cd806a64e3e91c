#pragma once
// Moves an object along a polyline through any number of points at constant
// speed over the polyline's length. Points come from the point pool and go
// back to it when the path is destroyed.
#include <vector>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class LinearPath : public Motion {
 public:
  explicit LinearPath(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  LinearPath* addPoint(double x = 0, double y = 0);
  // Null for a negative index; indices wrap around the number of points.
  rt::Ref<BkPoint> getPoint(int32_t index = 0) const;
  LinearPath* setMotion(double durationOrSpeed, bool useDuration = true);
  void updatePath();

  void destroy() override;
  void update(double elapsed) override;
  BkTween* start() override;

  double distance = 0;
  std::vector<rt::Ref<BkPoint>> points;
  std::vector<double> _pointD{0};
  std::vector<double> _pointT{0};
  int32_t _index = 0;
  rt::Ref<BkPoint> _last;
  rt::Ref<BkPoint> _prevPoint;
  rt::Ref<BkPoint> _nextPoint;
};

}  // namespace brindlekit
