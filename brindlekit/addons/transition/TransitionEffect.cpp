/*
 * Handles the shared beginning and end of an effect. start records the end status; a subclass such
 * as TransitionFade then moves its sprites and calls delayThenFinish when they arrive. The timer
 * leads to onFinish, which marks the effect finished and runs the callback if one is still set.
 */
#include "brindlekit/addons/transition/TransitionEffect.h"

#include "brindlekit/BkObject.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/util/BkTimer.h"

namespace brindlekit {

TransitionEffect::TransitionEffect(rt::Ref<TransitionData> data) : BkTypedGroup<BkBasic>(0), _data(std::move(data)) {}

void TransitionEffect::start(int32_t status) {
  _started = true;
  _endStatus = status == TransitionStatus::IN ? TransitionStatus::FULL : TransitionStatus::EMPTY;
}

void TransitionEffect::delayThenFinish() {
  // The timer holds the effect: a destroyed effect still finishes, quietly,
  // because destroy dropped the callback.
  rt::Ref<TransitionEffect> self(this);
  rt::make<BkTimer>()->start(_finalDelayTime, [self](BkTimer* timer) { self->onFinish(timer); }, 1);
}

void TransitionEffect::onFinish(BkTimer*) {
  finished = true;
  if (finishCallback) {
    // Cleared before the call: the callback may destroy this effect.
    std::function<void()> callback = std::move(finishCallback);
    finishCallback = nullptr;
    callback();
  }
}

void TransitionEffect::destroy() {
  BkTypedGroup<BkBasic>::destroy();
  finishCallback = nullptr;
}

namespace {
// Recurses into members that are groups themselves. An object without a scroll factor is skipped,
// and sprites added after the call keep their own factor.
void pinAll(BkTypedGroupBase& group, double x, double y) {
  group.walk([&](BkBasic* member) {
    if (auto* object = dynamic_cast<BkObject*>(member)) {
      if (object->scrollFactor) object->scrollFactor->set(x, y);
    }
    if (BkTypedGroupBase* inner = BkTypedGroupBase::resolveGroup(member)) pinAll(*inner, x, y);
  });
}
}  // namespace

void TransitionEffect::setScrollFactor(double x, double y) { pinAll(*this, x, y); }

}  // namespace brindlekit
