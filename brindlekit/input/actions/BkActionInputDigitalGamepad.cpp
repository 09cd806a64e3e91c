#include "brindlekit/input/actions/BkActionInputDigitalGamepad.h"

#include "brindlekit/input/actions/GamepadChoice.h"

namespace brindlekit {

using namespace BkInputStates;

void BkActionInputDigitalGamepad::update() {
  // A binding to no button (NONE) is never down; the pad's own NONE query
  // ("no button is down") would keep it pressed while the pad is idle.
  if (inputID == BkGamepadInputID::NONE) {
    input.release();
    return;
  }
  if (deviceID == BkInputDeviceID::ALL) {
    const bool down = BkG::gamepads && (BkG::gamepads->anyHasState(inputID, PRESSED) ||
                                        BkG::gamepads->anyHasState(inputID, JUST_PRESSED));
    down ? input.press(BkG::gamepads->earliestPressTimeOf(inputID)) : input.release();
    return;
  }
  BkGamepad* gamepad = gamepadChosenBy(deviceID);
  if (!gamepad) {
    // A pad that is gone holds nothing down: a button held while its pad
    // was unplugged is let go here rather than kept down until the pad is
    // back, so no action stays stuck on.
    input.release();
    return;
  }
  if (inputID == BkGamepadInputID::ANY && trigger == RELEASED) {
    gamepad->released->get_ANY() ? input.release() : input.press();
    return;
  }
  const bool down = gamepad->checkStatus(inputID, PRESSED) || gamepad->checkStatus(inputID, JUST_PRESSED);
  down ? input.press(gamepad->pressTimeOf(inputID)) : input.release();
}

double BkActionInputDigitalGamepad::triggerTimeMs() const {
  return trigger == PRESSED || trigger == JUST_PRESSED ? input.pressTimeMs : BkInput::kNoTime;
}

std::string BkActionInputDigitalGamepad::toString() const {
  return "BkActionInputDigitalGamepad{inputID:" + std::to_string(inputID) + ",trigger:" + std::to_string(trigger) +
         ",deviceID:" + std::to_string(deviceID) + ",device:" + nameOf(device) + ",type:" + nameOf(type) + "}";
}

}  // namespace brindlekit
