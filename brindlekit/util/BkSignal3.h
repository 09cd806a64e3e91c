/*
 * Forwards dispatch to dispatch3, which sends the values on as one array; the 3 given to the base
 * constructor matches that array's length.
 */
#pragma once
// A signal whose listeners take 3 values.
#include "brindlekit/util/BkBaseSignal.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSignal3 : public BkBaseSignal {
 public:
  BkSignal3() : BkBaseSignal(3) {}

  void dispatch(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3) { dispatch3(value1, value2, value3); }
  void dispatch3(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3);
};

}  // namespace brindlekit
