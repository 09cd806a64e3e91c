/*
 * Supplies the defaults derived animations override: an index write reaches the sprite only from
 * the parent's current animation, and time has no effect.
 */
#include "brindlekit/animation/BkBaseAnimation.h"

#include "brindlekit/animation/BkAnimationController.h"

namespace brindlekit {

BkBaseAnimation::BkBaseAnimation(BkAnimationController* parent, std::optional<std::string> name)
    : parent(parent), name(std::move(name)) {}

int32_t BkBaseAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  if (parent != nullptr && parent->get_curAnim().get() == this) parent->set_frameIndex(value);
  return value;
}

void BkBaseAnimation::destroy() {
  // With no parent, a later set_curIndex only stores its value.
  parent = nullptr;
  name.reset();
}

void BkBaseAnimation::update(double) {}

rt::Ref<BkBaseAnimation> BkBaseAnimation::clone(BkAnimationController*) { return nullptr; }

}  // namespace brindlekit
