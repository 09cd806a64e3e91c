/*
 * Copies the three values, in parameter order, into a local array for dispatchValues.
 */
#include "brindlekit/util/BkSignal3.h"

namespace brindlekit {

void BkSignal3::dispatch3(const rt::Dynamic& value1, const rt::Dynamic& value2, const rt::Dynamic& value3) {
  const rt::Dynamic values[] = {value1, value2, value3};
  dispatchValues(values);
}

}  // namespace brindlekit
