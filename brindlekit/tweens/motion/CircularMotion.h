#pragma once
// Moves an object once around a circle, clockwise or counter-clockwise, from
// a start angle given in degrees (positive angles counter-clockwise on a
// screen whose y axis points down).
#include "brindlekit/tweens/motion/Motion.h"

namespace brindlekit {

class CircularMotion : public Motion {
 public:
  explicit CircularMotion(const TweenOptions& options = {}, BkTweenManager* manager = nullptr)
      : Motion(options, manager) {}

  CircularMotion* setMotion(double centerX, double centerY, double radius, double angle,
                            bool clockwise, double durationOrSpeed, bool useDuration = true);
  double get_circumference() const;
  void update(double elapsed) override;

  double angle = 0;  // radians
  double _centerX = 0;
  double _centerY = 0;
  double _radius = 0;
  double _angleStart = 0;
  double _angleFinish = 0;
};

}  // namespace brindlekit
