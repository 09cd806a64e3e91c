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
        input(input),
        inputAlive_(input ? input->lifeFlag() : nullptr) {}

  // Not owned; null after destroy. An object that is gone (a button of a
  // pad that was unplugged) reads as released.
  IBkInput* input;

  bool check(BkAction& action) override;
  void destroy() override {
    BkActionInputDigital::destroy();
    input = nullptr;
    inputAlive_ = nullptr;
  }
  // The object, or null when none was given or it is gone.
  IBkInput* liveInput() const { return inputAlive_ && *inputAlive_ ? input : nullptr; }

 private:
  std::shared_ptr<const bool> inputAlive_;
};

}  // namespace brindlekit
