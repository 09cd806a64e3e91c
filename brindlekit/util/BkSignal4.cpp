/*
 * Copies the four values, in parameter order, into a local array passed to dispatchValues.
 */
#include "brindlekit/util/BkSignal4.h"

namespace brindlekit {

void BkSignal4::dispatch4(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3, const rt::Dynamic& value4) {
  const rt::Dynamic values[] = {value1, value2, value3, value4};
  dispatchValues(values);
}

}  // namespace brindlekit
