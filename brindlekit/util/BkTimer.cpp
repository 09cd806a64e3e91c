#include "brindlekit/util/BkTimer.h"

#include <cmath>
#include <cstdlib>

#include "brindlekit/util/BkTimerManager.h"

namespace brindlekit {

BkTimer::BkTimer(BkTimerManager* owner) : manager(owner ? owner : globalManager) {}

BkTimer* BkTimer::start(double seconds, BkTimerCallback callback, int32_t loopCount) {
  if (manager && !_inManager) {
    manager->add(this);
    _inManager = true;
  }
  time = std::abs(seconds);
  // The magnitude of INT_MIN does not fit; it counts as the largest count.
  loops = loopCount == INT32_MIN ? INT32_MAX : std::abs(loopCount);
  active = true;
  finished = false;
  onComplete = std::move(callback);
  _timeCounter = 0;
  _loopsCounter = 0;
  return this;
}

BkTimer* BkTimer::reset(double newTime) {
  if (newTime < 0 || std::isnan(newTime)) newTime = time;
  BkTimerCallback callback = onComplete;
  return start(newTime, std::move(callback), loops);
}

void BkTimer::cancel() {
  active = false;
  finished = true;
  if (manager && _inManager) {
    rt::Ref<BkTimer> keepAlive(this);  // the manager may hold the last reference
    manager->remove(this);
    _inManager = false;
  }
}

void BkTimer::update(double elapsed) {
  _timeCounter += elapsed;
  while (_timeCounter >= time && active && !finished) {
    ++_loopsCounter;
    _timeCounter -= time;
    if (loops > 0 && _loopsCounter >= loops) finished = true;
    // An endless zero-length timer would satisfy the loop for ever: it
    // completes one loop per step instead.
    if (time <= 0 && loops == 0) break;
  }
}

void BkTimer::onLoopFinished() {
  rt::Ref<BkTimer> keepAlive(this);
  if (finished) cancel();
  if (!onComplete) return;
  // The function may restart (reset keeps it), cancel or destroy this timer,
  // or replace the function, while it runs: the copy keeps the running one
  // alive whatever happens to the field.
  BkTimerCallback running = onComplete;
  running(this);
}

void BkTimer::destroy() {
  onComplete = nullptr;
}

}  // namespace brindlekit
