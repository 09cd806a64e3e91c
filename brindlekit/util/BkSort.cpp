/*
 * Compares two numbers for a sort, the order's sign choosing the direction.
 */
#include "brindlekit/util/BkSort.h"

#include "brindlekit/math/Int32.h"

namespace brindlekit {

int32_t BkSort::byValues(int32_t order, double value1, double value2) {
  if (value1 < value2) return order;
  if (value1 > value2) return negateInt32(order);
  return 0;
}

}  // namespace brindlekit
