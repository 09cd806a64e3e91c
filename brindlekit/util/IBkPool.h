#pragma once
#include <vector>

#include "runtime/Object.h"

namespace brindlekit {

// What every pool offers regardless of its element class.
class IBkPool {
 public:
  virtual ~IBkPool() = default;
  virtual void preAllocate(int numObjects) = 0;
  // Empties the pool and hands back its old backing array, stale slots included.
  virtual std::vector<rt::Ref<rt::Object>> clearUntyped() = 0;
};

}  // namespace brindlekit
