#pragma once
#include "brindlekit/util/IBkDestroyable.h"

namespace brindlekit {

// An object that lives in a pool: put() hands it back instead of dropping it.
// _inPool is true while the object sits in its pool, so that a second put()
// can be recognised and ignored.
class IBkPooled : public IBkDestroyable {
 public:
  virtual void put() = 0;

  bool _inPool = false;
};

}  // namespace brindlekit
