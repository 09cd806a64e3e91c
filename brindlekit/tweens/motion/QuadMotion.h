#pragma once
// Moves an object along a quadratic Bézier curve with one control point.
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class QuadMotion : public Motion {
 public:
  explicit QuadMotion(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  QuadMotion* setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                        double toY, double durationOrSpeed, bool useDuration = true);
  // Arc length from the current point through the control point to the end.
  double get_distance() const;
  void update(double elapsed) override;

  double _distance = -1;  // never stored: the length follows the current point
  double _fromX = 0;
  double _fromY = 0;
  double _toX = 0;
  double _toY = 0;
  double _controlX = 0;
  double _controlY = 0;
};

}  // namespace brindlekit
