/*
 * Blinks objects by flipping their visibility on a timer. flicker() takes an instance from the
 * pool, start() gives it a timer, and flickerProgress() runs on the timer's loops until the count
 * is reached, the object is gone or stop() is called. The static methods share a map from object
 * to flicker; an entry must leave it when its flicker returns to the pool, or the object would
 * still count as flickering.
 */
#include "brindlekit/effects/BkFlicker.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/tweens/StateSwitchListener.h"
#include "brindlekit/util/BkTimer.h"

namespace brindlekit {

BkPool<BkFlicker>& BkFlicker::pool() {
  static BkPool<BkFlicker> flickers;
  return flickers;
}

std::map<const BkObject*, rt::Ref<BkFlicker>>& BkFlicker::boundObjects() {
  static std::map<const BkObject*, rt::Ref<BkFlicker>> bound;
  return bound;
}

// With forceRestart false a running flicker is returned as it is, and the new times and callbacks
// are dropped. With true the old one is stopped first, which shows the object before the new
// blinking begins.
rt::Ref<BkFlicker> BkFlicker::flicker(const rt::Ref<BkObject>& object, double duration, double interval,
                                      bool endVisibility, bool forceRestart, Callback completionCallback,
                                      Callback progressCallback) {
  if (!object) return nullptr;
  // A state switch empties the timer manager: the flickers it ran are let go.
  static StateSwitchListener stateSwitch;
  stateSwitch.listen(&BkFlicker::releaseAll);
  auto bound = boundObjects().find(object.get());
  if (bound != boundObjects().end()) {
    if (!forceRestart) return bound->second;
    stopFlickering(object.get());
  }
  if (interval <= 0) interval = BkG::elapsed;
  rt::Ref<BkFlicker> flicker = pool().get();
  flicker->start(object, duration, interval, endVisibility, std::move(completionCallback), std::move(progressCallback));
  boundObjects()[object.get()] = flicker;
  return flicker;
}

bool BkFlicker::isFlickering(const BkObject* object) { return boundObjects().count(object) > 0; }

void BkFlicker::stopFlickering(const BkObject* object) {
  auto bound = boundObjects().find(object);
  if (bound == boundObjects().end()) return;
  rt::Ref<BkFlicker> flicker = bound->second;
  flicker->stop();
}

void BkFlicker::releaseAll() {
  // The entries move to a local map first, so changes to the shared map cannot disturb the loop.
  // clear() follows because a moved-from map has no promised content.
  auto bound = std::move(boundObjects());
  boundObjects().clear();
  for (auto& [object, flicker] : bound) {
    if (flicker->timer) flicker->timer->cancel();
    pool().put(flicker);
  }
}

void BkFlicker::start(const rt::Ref<BkObject>& target, double newDuration, double newInterval, bool newEndVisibility,
                      Callback completion, Callback progress) {
  object = target;
  duration = newDuration;
  interval = newInterval;
  endVisibility = newEndVisibility;
  completionCallback = std::move(completion);
  progressCallback = std::move(progress);
  timer = rt::make<BkTimer>();
  // An interval of 0 (no step has run yet) would make every loop count at
  // once; such a flicker runs until stopped, one toggle per step.
  const int32_t loops = interval > 0 ? static_cast<int32_t>(duration / interval) : 0;
  BkFlicker* self = this;
  // A duration of 1 with an interval of 0.04 gives 25 loops; 0.5 over 0.2 is cut from 2.5 to 2.
  timer->start(interval, [self](BkTimer* t) { self->flickerProgress(t); }, loops);
}

void BkFlicker::stop() {
  if (timer) timer->cancel();
  if (object) object->set_visible(true);
  releaseToPool();
}

void BkFlicker::releaseToPool() {
  rt::Ref<BkFlicker> self(this);  // the map may hold the last reference
  if (object) boundObjects().erase(object.get());
  pool().put(self);
}

void BkFlicker::flickerProgress(BkTimer* t) {
  rt::Ref<BkFlicker> self(this);
  if (!object || !object->exists) {
    // Gone: end without touching it and without a completion.
    if (timer) timer->cancel();
    releaseToPool();
    return;
  }
  object->set_visible(!object->visible);
  if (progressCallback) progressCallback(this);
  if (t->loops > 0 && t->_loopsCounter >= t->loops) {
    // The toggles can end on either state, so the last loop sets endVisibility before the
    // completion callback runs.
    object->set_visible(endVisibility);
    if (completionCallback) completionCallback(this);
    releaseToPool();
  }
}

void BkFlicker::destroy() {
  object = nullptr;
  timer = nullptr;
  completionCallback = nullptr;
  progressCallback = nullptr;
}

}  // namespace brindlekit
