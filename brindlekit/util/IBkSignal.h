#pragma once
// What every signal offers, whatever the number of values it dispatches.
// Listeners are function values; two are the same listener when the function
// values are equal (the same closure, or the same method bound to the same
// object), so a bound method added once can be removed with a fresh binding.
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Function.h"

namespace brindlekit {

class IBkSignal : public IBkDestroyable {
 public:
  virtual void add(const rt::Ref<rt::Function>& listener) = 0;
  virtual void addOnce(const rt::Ref<rt::Function>& listener) = 0;
  virtual void remove(const rt::Ref<rt::Function>& listener) = 0;
  virtual void removeAll() = 0;
  virtual bool has(const rt::Ref<rt::Function>& listener) const = 0;
  // Calls every listener with the values; the count must match the signal's.
  virtual void dispatchValues(rt::Args values) = 0;
};

}  // namespace brindlekit
