#pragma once
// A view of the key manager for one input state, answering the pseudo-keys
// ANY and NONE. Holds no key state of its own: every answer asks the manager.
#include <cstdint>

#include "brindlekit/input/BkInputState.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkKeyManager;

class BkBaseKeyList : public rt::Object {
 public:
  // The manager owns its lists, so the back-pointer never outlives it.
  BkBaseKeyList(BkInputState status, BkKeyManager* keyManager) : status(status), keyManager(keyManager) {}

  BkInputState status;
  BkKeyManager* keyManager;

  bool check(int32_t keyCode) const;
  // Whether any of the manager's keys is in this list's state.
  bool get_ANY() const;
  bool get_NONE() const { return !get_ANY(); }
};

}  // namespace brindlekit
