#pragma once
// Keeps the running timers and advances them once per engine step. Callbacks
// run after every timer of the step was counted, in list order, so a
// callback sees all timers of the step already advanced. A plug-in: the
// plug-in front end runs it before the tween manager, so timers fire before
// tweens write their fields in the same step. Emptied on every state switch.
#include <functional>
#include <vector>

#include "brindlekit/BkBasic.h"
#include "brindlekit/tweens/StateSwitchListener.h"
#include "brindlekit/util/BkTimer.h"
#include "runtime/Weak.h"

namespace brindlekit {

class BkTimerManager : public BkBasic, public rt::WeakTarget {
 public:
  BkTimerManager();

  void add(BkTimer* timer);
  // Swap-and-pop: the last timer takes the removed one's place.
  void remove(BkTimer* timer);
  void update(double elapsed) override;
  void completeAll();
  // Drops every entry without touching the timers themselves.
  void clear();
  void forEach(const std::function<void(BkTimer*)>& function);
  void destroy() override;

  const std::vector<rt::Ref<BkTimer>>& timers() const { return _timers; }

  std::vector<rt::Ref<BkTimer>> _timers;

 private:
  // Empties the manager before every state switch.
  StateSwitchListener stateSwitch_;
  // Reused between steps so a step in which no loop completes allocates nothing.
  std::vector<rt::Ref<BkTimer>> loopedScratch_;
};

}  // namespace brindlekit
