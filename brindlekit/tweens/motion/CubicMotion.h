#pragma once
// Moves an object along a cubic Bézier curve with two control points.
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class CubicMotion : public Motion {
 public:
  explicit CubicMotion(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  CubicMotion* setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                         double toX, double toY, double duration);
  void update(double elapsed) override;

  double _fromX = 0;
  double _fromY = 0;
  double _toX = 0;
  double _toY = 0;
  double _aX = 0;
  double _aY = 0;
  double _bX = 0;
  double _bY = 0;
};

}  // namespace brindlekit
