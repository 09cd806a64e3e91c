#include "brindlekit/animation/BkPrerotatedAnimation.h"

#include <cmath>

#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/math/Int32.h"
#include "runtime/Error.h"

namespace brindlekit {

BkPrerotatedAnimation::BkPrerotatedAnimation(BkAnimationController* parent, double baked)
    : BkBaseAnimation(parent, std::string(PREROTATED)),
      rotations(toInt32(std::floor(360 / baked + 0.5))),
      baked(baked) {}

double BkPrerotatedAnimation::set_angle(double value) {
  if (std::isnan(value)) throw rt::Error("angle must not be NaN");
  const int32_t previous = curIndex;
  // Whole degrees from 0 to 359. The remainder is taken arithmetically rather than by
  // adding 360 until positive, which would take millions of passes for an infinite angle.
  int32_t whole = toInt32(std::floor(std::fmod(value, 360.0)));
  whole %= 360;
  if (whole < 0) whole += 360;
  int32_t index = toInt32(std::floor(whole / baked + 0.5));
  if (rotations == 0) throw rt::Error("Mod by 0 Error.");
  index = rotations == -1 ? 0 : index % rotations;  // INT_MIN % -1 overflows
  if (index != previous) set_curIndex(index);
  angle_ = value;
  return value;
}

int32_t BkPrerotatedAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (parent != nullptr) parent->set_frameIndex(value);
  return value;
}

rt::Ref<BkBaseAnimation> BkPrerotatedAnimation::clone(BkAnimationController* newParent) {
  return rt::make<BkPrerotatedAnimation>(newParent, baked);
}

}  // namespace brindlekit
