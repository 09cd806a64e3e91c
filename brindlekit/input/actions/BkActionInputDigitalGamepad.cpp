#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"

namespace brindlekit {

void BkActionInputDigitalGamepad::update() {
  // No gamepad manager exists yet, so no pad is ever connected: every pad
  // reads as absent. All pads together and the first active pad then read
  // released; a fixed pad that is missing keeps its state until it is back.
  if (deviceID == BkInputDeviceID::ALL || deviceID == BkInputDeviceID::FIRST_ACTIVE) input.release();
}

std::string BkActionInputDigitalGamepad::toString() const {
  return "BkActionInputDigitalGamepad{inputID:" + std::to_string(inputID) + ",trigger:" + std::to_string(trigger) +
         ",deviceID:" + std::to_string(deviceID) + ",device:" + nameOf(device) + ",type:" + nameOf(type) + "}";
}

}  // namespace brindlekit
