#pragma once
// Picks the frame of a pre-rotated graphic from the sprite's angle: frame i holds the
// picture turned by i times the baked angle. It never advances with time.
#include "brindlekit/animation/BkBaseAnimation.h"

namespace brindlekit {

class BkPrerotatedAnimation : public BkBaseAnimation {
 public:
  static constexpr const char* PREROTATED = "prerotated_animation";

  BkPrerotatedAnimation(BkAnimationController* parent, double baked);

  double get_angle() const { return angle_; }
  // Shows the frame whose baked rotation is nearest to the angle. Throws rt::Error
  // "angle must not be NaN" for NaN and "Mod by 0 Error." when there are no rotations
  // (a baked angle above 720 degrees, or 0).
  double set_angle(double value);

  // Shows the index through the parent whether or not this is its current animation
  // (it never is: it runs only while no named animation is current).
  int32_t set_curIndex(int32_t value) override;
  rt::Ref<BkBaseAnimation> clone(BkAnimationController* newParent) override;

  int32_t rotations;
  double baked;

 private:
  double angle_ = 0;
};

}  // namespace brindlekit
