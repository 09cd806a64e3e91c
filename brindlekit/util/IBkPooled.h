#pragma once
#include "brindlekit/util/IBkDestroyable.h"

namespace brindlekit {

// An object that lives in a pool: put() hands it back instead of dropping it.
// Implementations keep a public `_inPool` flag, true while the object sits in
// its pool, so that a second put() is recognised and ignored. (The flag lives
// in each class rather than here so that it can be registered for access by
// name like the class's other fields.)
class IBkPooled : public IBkDestroyable {
 public:
  virtual void put() = 0;
};

}  // namespace brindlekit
