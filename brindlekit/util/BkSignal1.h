#pragma once
// A signal whose listeners take one value.
#include "brindlekit/util/BkBaseSignal.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSignal1 : public BkBaseSignal {
 public:
  BkSignal1() : BkBaseSignal(1) {}

  void dispatch(const rt::Dynamic& value1) { dispatch1(value1); }
  void dispatch1(const rt::Dynamic& value1);
};

}  // namespace brindlekit
