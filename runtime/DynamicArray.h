#pragma once
// The Array kind of Dynamic: an ordered, shared list of values.
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

class DynamicArray : public Object {
 public:
  DynamicArray() = default;
  explicit DynamicArray(std::vector<Dynamic> items) : items(std::move(items)) {}

  size_t size() const noexcept { return items.size(); }
  // Reading past the end gives null, as dynamic arrays do; never undefined.
  Dynamic get(size_t index) const { return index < items.size() ? items[index] : Dynamic(); }
  void push(Dynamic value) { items.push_back(std::move(value)); }

  std::vector<Dynamic> items;
};

}  // namespace rt
