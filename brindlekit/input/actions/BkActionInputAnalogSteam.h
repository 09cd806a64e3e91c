#pragma once
// A Steam controller's analog action as an action input. No Steam
// controller is ever connected here: its values stay 0 and it never moves.
#include "brindlekit/input/actions/BkActionInputAnalog.h"

namespace brindlekit {

class BkActionInputAnalogSteam : public BkActionInputAnalog {
 public:
  BkActionInputAnalogSteam(int32_t actionHandle, BkInputState trigger, int32_t axis = AXIS_EITHER,
                           int32_t deviceID = BkInputDeviceID::ALL)
      : BkActionInputAnalog(BkInputDevice::STEAM_CONTROLLER, actionHandle, trigger, axis, deviceID) {}

  void update() override {}
};

}  // namespace brindlekit
