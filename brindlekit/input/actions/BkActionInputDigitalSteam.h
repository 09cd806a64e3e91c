#pragma once
// A Steam controller's digital action as an action input. No Steam
// controller is ever connected here, so it always reads released.
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalSteam : public BkActionInputDigital {
 public:
  BkActionInputDigitalSteam(int32_t actionHandle, BkInputState trigger,
                            int32_t deviceHandle = BkInputDeviceID::FIRST_ACTIVE)
      : BkActionInputDigital(BkInputDevice::STEAM_CONTROLLER, actionHandle, trigger, deviceHandle) {}

  BkInput steamInput{0};

  bool check(BkAction&) override { return readByTrigger(steamInput, trigger); }
  void update() override;
  // Whether the controller's data for this action is active and on.
  bool getSteamControllerData(int32_t controllerHandle) const;
};

}  // namespace brindlekit
