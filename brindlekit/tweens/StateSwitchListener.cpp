/*
 * Holds at most one subscription: listening again first drops the old one, and signal and function
 * are kept as a pair so that removal passes the same function object that was added.
 */
#include "brindlekit/tweens/StateSwitchListener.h"

#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"

namespace brindlekit {

void StateSwitchListener::listen(std::function<void()> action) {
  stop();
  if (!BkG::signals) return;
  signal_ = BkG::signals->preStateSwitch;
  listener_ = rt::Function::closure([action = std::move(action)](rt::Args) {
    action();
    return rt::Dynamic();
  });
  signal_->add(listener_);
}

void StateSwitchListener::stop() {
  if (signal_ && listener_) signal_->remove(listener_);
  signal_ = nullptr;
  listener_ = nullptr;
}

}  // namespace brindlekit
