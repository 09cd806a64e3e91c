/*
 * Reads one analog source of the chosen gamepad on each update and feeds it to updateValues as an
 * x/y pair, which drives the moved states of both axes.
 */
#include "brindlekit/input/actions/BkActionInputAnalogGamepad.h"

#include "brindlekit/input/actions/GamepadChoice.h"

namespace brindlekit {

using I = BkGamepadInputID;

namespace {

// -1, 1 or 0 from a pair of opposite d-pad buttons; the first one wins.
double dpadValue(const BkGamepad& gamepad, int32_t negative, int32_t positive) {
  // Opposite directions held together give -1, not 0: left beats right and up beats down.
  if (gamepad.pressed->check(negative)) return -1;
  return gamepad.pressed->check(positive) ? 1 : 0;
}

}  // namespace

void BkActionInputAnalogGamepad::update() {
  // All pads together give no values.
  if (deviceID == BkInputDeviceID::ALL) return;
  BkGamepad* gamepad = gamepadChosenBy(deviceID);
  if (!gamepad) {
    // Zeros release both axes, so a stick held when its pad vanished does not stay moved.
    updateValues(0, 0);
    return;
  }
  switch (inputID) {
    case I::LEFT_TRIGGER:
    case I::RIGHT_TRIGGER:
    case I::POINTER_X:
    case I::POINTER_Y:
      updateValues(gamepad->getAxis(inputID), 0);
      return;
    case I::LEFT_ANALOG_STICK:
    case I::RIGHT_ANALOG_STICK: {
      const BkGamepadAnalogStick* stick = gamepad->mapping ? gamepad->mapping->getAnalogStick(inputID) : nullptr;
      updateValues(gamepad->getAnalogXAxisValue(stick), gamepad->getAnalogYAxisValue(stick));
      return;
    }
    case I::DPAD:
      updateValues(dpadValue(*gamepad, I::DPAD_LEFT, I::DPAD_RIGHT), dpadValue(*gamepad, I::DPAD_UP, I::DPAD_DOWN));
      return;
    default:
      return;
  }
}

}  // namespace brindlekit
