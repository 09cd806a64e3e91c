#pragma once
// Comparison functions for sorts, with the two orders.
#include <cstdint>

namespace brindlekit {

class BkSort {
 public:
  BkSort() = delete;

  static constexpr int32_t ASCENDING = -1;
  static constexpr int32_t DESCENDING = 1;

  // order when value1 < value2, -order when value1 > value2, else 0 (NaN too).
  static int32_t byValues(int32_t order, double value1, double value2);

  // By the objects' y; works on Refs and pointers to objects with a `y`.
  template <class ObjectPtr>
  static int32_t byY(int32_t order, const ObjectPtr& obj1, const ObjectPtr& obj2) {
    return byValues(order, obj1->y, obj2->y);
  }
};

}  // namespace brindlekit
