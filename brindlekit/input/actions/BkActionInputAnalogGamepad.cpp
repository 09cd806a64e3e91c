#include "brindlekit/input/actions/BkActionInputAnalogGamepad.h"

namespace brindlekit {

void BkActionInputAnalogGamepad::update() {
  // All pads together give no values. No gamepad manager exists yet, so any
  // chosen pad is absent and reads as still.
  if (deviceID == BkInputDeviceID::ALL) return;
  updateValues(0, 0);
}

}  // namespace brindlekit
