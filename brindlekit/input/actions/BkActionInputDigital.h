#pragma once
// The on/off family of action inputs: keys, buttons, the wheel, objects.
#include "brindlekit/input/actions/BkActionInput.h"

namespace brindlekit {

class BkActionInputDigital : public BkActionInput {
 public:
  BkActionInputDigital(BkInputDevice device, int32_t inputID, BkInputState trigger,
                       int32_t deviceID = BkInputDeviceID::FIRST_ACTIVE)
      : BkActionInput(BkInputType::DIGITAL, device, inputID, trigger, deviceID) {}
};

}  // namespace brindlekit
