#include "brindlekit/animation/BkPrerotatedAnimation.h"

#include <cmath>
#include <limits>

#include "brindlekit/animation/BkAnimationController.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

// The engine's double-to-integer conversion: truncation toward zero, NaN gives the
// smallest integer, values beyond 64 bits (infinities included) give 0, others keep the
// low 32 bits of their 64-bit truncation.
int32_t toInt32(double value) {
  if (std::isnan(value)) return std::numeric_limits<int32_t>::min();
  if (!(std::fabs(value) < 9223372036854775808.0)) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value))));
}

}  // namespace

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
