#pragma once
// A signal whose dispatch is typed by its listener type, e.g.
//   BkTypedSignal<void(int32_t, int32_t)> gameResized;
//   gameResized.add(listener);
//   gameResized.dispatch(1280, 720);
// It wraps the concrete signal of the listener's arity (BkSignal0 to
// BkSignal4) and forwards everything to it; copies share that signal.
#include <cstddef>

#include "brindlekit/util/BkSignal0.h"
#include "brindlekit/util/BkSignal1.h"
#include "brindlekit/util/BkSignal2.h"
#include "brindlekit/util/BkSignal3.h"
#include "brindlekit/util/BkSignal4.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace brindlekit {

template <class Listener>
class BkTypedSignal;

template <class... Values>
class BkTypedSignal<void(Values...)> {
  static_assert(sizeof...(Values) <= 4, "signals carry at most four values");

 public:
  BkTypedSignal() : signal_(makeSignal()) {}

  void add(const rt::Ref<rt::Function>& listener) { signal_->add(listener); }
  void addOnce(const rt::Ref<rt::Function>& listener) { signal_->addOnce(listener); }
  void remove(const rt::Ref<rt::Function>& listener) { signal_->remove(listener); }
  void removeAll() { signal_->removeAll(); }
  bool has(const rt::Ref<rt::Function>& listener) const { return signal_->has(listener); }
  void destroy() { signal_->destroy(); }

  void dispatch(const Values&... values) {
    if constexpr (sizeof...(Values) == 0) {
      signal_->dispatchValues(rt::Args());
    } else {
      const rt::Dynamic boxed[] = {rt::Dynamic(values)...};
      signal_->dispatchValues(boxed);
    }
  }

  const rt::Ref<BkBaseSignal>& signal() const { return signal_; }

 private:
  static rt::Ref<BkBaseSignal> makeSignal() {
    constexpr size_t arity = sizeof...(Values);
    if constexpr (arity == 0) return rt::make<BkSignal0>();
    else if constexpr (arity == 1) return rt::make<BkSignal1>();
    else if constexpr (arity == 2) return rt::make<BkSignal2>();
    else if constexpr (arity == 3) return rt::make<BkSignal3>();
    else return rt::make<BkSignal4>();
  }

  rt::Ref<BkBaseSignal> signal_;
};

}  // namespace brindlekit
