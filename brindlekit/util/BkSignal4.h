/*
 * Forwards dispatch to dispatch4, which sends the values on as one array; the 4 given to the base
 * constructor matches that array's length and must stay so.
 */
#pragma once
// A signal whose listeners take 4 values.
#include "brindlekit/util/BkBaseSignal.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

class BkSignal4 : public BkBaseSignal {
 public:
  BkSignal4() : BkBaseSignal(4) {}

  void dispatch(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3, const rt::Dynamic& value4) { dispatch4(value1, value2, value3, value4); }
  void dispatch4(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3, const rt::Dynamic& value4);
};

}  // namespace brindlekit
