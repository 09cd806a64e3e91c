#pragma once
// A signal whose listeners take 2 values.
#include "brindlekit/util/BkBaseSignal.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSignal2 : public BkBaseSignal {
 public:
  BkSignal2() : BkBaseSignal(2) {}

  void dispatch(const rt::Dynamic& value1, const rt::Dynamic& value2) { dispatch2(value1, value2); }
  void dispatch2(const rt::Dynamic& value1, const rt::Dynamic& value2);
};

}  // namespace brindlekit
