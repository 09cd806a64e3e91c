#pragma once
// A stick, a trigger, a pointer axis or the d-pad of the gamepad chosen by
// the device id, as x and y values.
#include "brindlekit/input/actions/BkActionInputAnalog.h"

namespace brindlekit {

class BkActionInputAnalogGamepad : public BkActionInputAnalog {
 public:
  BkActionInputAnalogGamepad(int32_t inputID, BkInputState trigger, int32_t axis = AXIS_EITHER,
                             int32_t gamepadID = BkInputDeviceID::FIRST_ACTIVE)
      : BkActionInputAnalog(BkInputDevice::GAMEPAD, inputID, trigger, axis, gamepadID) {}

  void update() override;
};

}  // namespace brindlekit
