/*
 * Sends an empty argument list to the base signal's dispatchValues.
 */
#include "brindlekit/util/BkSignal0.h"

namespace brindlekit {

void BkSignal0::dispatch0() {
  dispatchValues(rt::Args());
}

}  // namespace brindlekit
