#pragma once
// One direction of the mouse wheel as a button: pressed in each evaluation
// that sees the wheel turned that way.
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalMouseWheel : public BkActionInputDigital {
 public:
  BkActionInputDigitalMouseWheel(bool positive, BkInputState trigger)
      : BkActionInputDigital(BkInputDevice::MOUSE_WHEEL, 0, trigger, BkInputDeviceID::FIRST_ACTIVE),
        sign(positive ? 1 : -1) {}

  BkInput input{0};
  int32_t sign;

  void update() override;
  bool check(BkAction&) override { return readByTrigger(input, trigger); }
};

}  // namespace brindlekit
