#pragma once
// One listener of a signal and whether it fires only once.
#include "brindlekit/util/IBkDestroyable.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkSignalHandler : public rt::Object, public IBkDestroyable {
 public:
  BkSignalHandler(rt::Ref<rt::Function> listener, bool dispatchOnce)
      : listener(std::move(listener)), dispatchOnce(dispatchOnce) {}

  void destroy() override { listener = nullptr; }

  rt::Ref<rt::Function> listener;
  bool dispatchOnce = false;
  // A once-listener that has been called: its removal is pending, and a
  // nested dispatch must not call it a second time.
  bool spent = false;
};

}  // namespace brindlekit
