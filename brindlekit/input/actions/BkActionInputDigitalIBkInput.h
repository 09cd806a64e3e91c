#pragma once
// Any pressable engine object (a BkInput, a mouse button, a touch, an
// on-screen button), read through its four state tests.
#include "brindlekit/input/IBkInput.h"
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalIBkInput : public BkActionInputDigital {
 public:
  BkActionInputDigitalIBkInput(IBkInput* input, BkInputState trigger)
      : BkActionInputDigital(BkInputDevice::IBKINPUT_OBJECT, 0, trigger, BkInputDeviceID::FIRST_ACTIVE),
        input(input) {}

  // Not owned; null after destroy.
  IBkInput* input;

  bool check(BkAction& action) override;
  void destroy() override {
    BkActionInputDigital::destroy();
    input = nullptr;
  }
};

}  // namespace brindlekit
