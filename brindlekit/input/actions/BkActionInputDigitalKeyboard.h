#pragma once
// A key of the engine's keyboard (codes of BkKey, ANY and NONE included),
// read as the keyboard advanced it for the current step.
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalKeyboard : public BkActionInputDigital {
 public:
  BkActionInputDigitalKeyboard(int32_t key, BkInputState trigger)
      : BkActionInputDigital(BkInputDevice::KEYBOARD, key, trigger, BkInputDeviceID::FIRST_ACTIVE) {}

  // False without a keyboard.
  bool check(BkAction& action) override;
  // The key's press or release time; NaN for ANY, NONE and unknown keys.
  double triggerTimeMs() const override;
};

}  // namespace brindlekit
