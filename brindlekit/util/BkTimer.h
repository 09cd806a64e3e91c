#pragma once
// Calls a function after a number of seconds, once or for a number of loops.
// A timer does not advance by itself: it registers with a timer manager when
// started, and the manager counts it each step and calls its function after
// all timers of the step were counted.
#include <cstdint>
#include <functional>

#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Object.h"
#include "runtime/Weak.h"

namespace brindlekit {

class BkTimer;
class BkTimerManager;

using BkTimerCallback = std::function<void(BkTimer*)>;

class BkTimer : public rt::Object, public IBkDestroyable {
 public:
  // The manager of timers started without one; set by the plug-in front end.
  static inline BkTimerManager* globalManager = nullptr;

  explicit BkTimer(BkTimerManager* manager = nullptr);

  BkTimer* start(double time = 1, BkTimerCallback onComplete = nullptr, int32_t loops = 1);
  // A missing (negative) time keeps the current one.
  BkTimer* reset(double newTime = -1);
  void cancel();
  void update(double elapsed);
  void onLoopFinished();
  void destroy() override;

  double get_timeLeft() const { return time - _timeCounter; }
  double get_elapsedTime() const { return _timeCounter; }
  int32_t get_loopsLeft() const { return loops - _loopsCounter; }
  int32_t get_elapsedLoops() const { return _loopsCounter; }
  double get_progress() const { return time > 0 ? _timeCounter / time : 0; }

  // Not owned; reads as null once the manager is freed.
  rt::Weak<BkTimerManager> manager;
  double time = 0;
  int32_t loops = 0;  // 0: endless
  bool active = false;
  bool finished = false;
  BkTimerCallback onComplete;
  double _timeCounter = 0;
  int32_t _loopsCounter = 0;
  bool _inManager = false;
};

}  // namespace brindlekit
