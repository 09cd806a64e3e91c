#pragma once
// A signal whose listeners take no value.
#include "brindlekit/util/BkBaseSignal.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSignal0 : public BkBaseSignal {
 public:
  BkSignal0() : BkBaseSignal(0) {}

  void dispatch() { dispatch0(); }
  void dispatch0();
};

}  // namespace brindlekit
