#pragma once
// A logical gamepad input (a button, ANY or NONE) on the gamepad chosen by
// the device id: ALL for every pad, FIRST_ACTIVE (default) or a pad's id.
// Its own state machine advances once per evaluation.
#include <string>

#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalGamepad : public BkActionInputDigital {
 public:
  BkActionInputDigitalGamepad(int32_t inputID, BkInputState trigger,
                              int32_t gamepadID = BkInputDeviceID::FIRST_ACTIVE)
      : BkActionInputDigital(BkInputDevice::GAMEPAD, inputID, trigger, gamepadID), input(inputID) {}

  BkInput input;

  void update() override;
  bool check(BkAction&) override { return readByTrigger(input, trigger); }
  // The pad button's press time for the press triggers; NaN for the others.
  double triggerTimeMs() const override;
  std::string toString() const;
};

}  // namespace brindlekit
