#pragma once
// One input state asked of a gamepad: any logical input, any raw id, and
// whether any, all or none of its buttons are in that state. Reads the
// gamepad's current state on every call; a list whose gamepad is gone
// answers false.
#include <cstdint>

#include "brindlekit/input/BkInputState.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkGamepad;

class BkBaseGamepadList : public rt::Object {
 public:
  BkBaseGamepadList(BkInputState status, BkGamepad* gamepad) : status(status), gamepad(gamepad) {}

  BkInputState status;
  // Not owned: the gamepad owns its lists and clears this when it goes.
  BkGamepad* gamepad;

  // ANY: some button has the state; NONE: none has; others through the mapping.
  bool check(int32_t id) const;
  // The button at the raw id has the state; false outside the list or for a gap.
  bool checkRaw(int32_t rawID) const;
  bool get_ANY() const;
  bool get_ALL() const;
  bool get_NONE() const;
};

}  // namespace brindlekit
