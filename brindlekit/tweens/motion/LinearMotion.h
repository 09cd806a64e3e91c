#pragma once
// Moves an object along a straight line.
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class LinearMotion : public Motion {
 public:
  explicit LinearMotion(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  LinearMotion* setMotion(double fromX, double fromY, double toX, double toY,
                          double durationOrSpeed, bool useDuration = true);
  // The line's length, computed once per setMotion.
  double get_distance();
  void update(double elapsed) override;

  double _fromX = 0;
  double _fromY = 0;
  double _moveX = 0;
  double _moveY = 0;
  double _distance = -1;  // negative: not computed yet
};

}  // namespace brindlekit
