#pragma once
// Subscribes an action to the engine's pre-state-switch signal and takes it
// off again when told to or when the listener goes away, so a manager never
// leaves a callback to itself behind in the signal. The action holds no
// reference to its owner: the owner's lifetime decides.
#include <functional>

#include "brindlekit/util/BkSignal0.h"
#include "runtime/Function.h"

namespace brindlekit {

class StateSwitchListener {
 public:
  StateSwitchListener() = default;
  StateSwitchListener(const StateSwitchListener&) = delete;
  StateSwitchListener& operator=(const StateSwitchListener&) = delete;
  ~StateSwitchListener() { stop(); }

  // Listens on BkG.signals.preStateSwitch; does nothing while the registry
  // has no signals (before start-up, or in tests that run without it).
  void listen(std::function<void()> action);
  void stop();
  bool listening() const { return static_cast<bool>(listener_); }

 private:
  rt::Ref<BkSignal0> signal_;
  rt::Ref<rt::Function> listener_;
};

}  // namespace brindlekit
