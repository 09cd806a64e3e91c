#pragma once
// A button of BkG.mouse: -1 left, -2 middle, -3 right; any other id is false.
#include "brindlekit/input/actions/BkActionInputDigital.h"

namespace brindlekit {

class BkActionInputDigitalMouse : public BkActionInputDigital {
 public:
  BkActionInputDigitalMouse(int32_t buttonID, BkInputState trigger)
      : BkActionInputDigital(BkInputDevice::MOUSE, buttonID, trigger, BkInputDeviceID::FIRST_ACTIVE) {}

  bool check(BkAction& action) override;
};

}  // namespace brindlekit
