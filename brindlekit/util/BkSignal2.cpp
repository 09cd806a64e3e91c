/*
 * Copies both values, in parameter order, into an array for dispatchValues.
 */
#include "brindlekit/util/BkSignal2.h"

namespace brindlekit {

void BkSignal2::dispatch2(const rt::Dynamic& value1, const rt::Dynamic& value2) {
  const rt::Dynamic values[] = {value1, value2};
  dispatchValues(values);
}

}  // namespace brindlekit
