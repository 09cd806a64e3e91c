#pragma once
// The answer to a Steam digital-action query: whether the action is active
// on the controller and whether it is on.
#include "runtime/Object.h"

namespace brindlekit {

class DigitalActionData : public rt::Object {
 public:
  DigitalActionData(bool bActive, bool bState) : bActive(bActive), bState(bState) {}

  bool bActive;
  bool bState;
};

}  // namespace brindlekit
