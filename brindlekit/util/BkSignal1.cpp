/*
 * Copies the value into a one-element array for dispatchValues.
 */
#include "brindlekit/util/BkSignal1.h"

namespace brindlekit {

void BkSignal1::dispatch1(const rt::Dynamic& value1) {
  const rt::Dynamic values[] = {value1};
  dispatchValues(values);
}

}  // namespace brindlekit
