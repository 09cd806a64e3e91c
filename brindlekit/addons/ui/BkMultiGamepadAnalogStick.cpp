/*
 * Reads one stick direction as if it were a button. A layout name is parsed into a stick, an axis
 * and a sign; the checks then find the stick through the gamepad's mapping and combine the axis
 * value with the state of the button stored under that axis's id.
 */
#include "brindlekit/addons/ui/BkMultiGamepadAnalogStick.h"

#include <cctype>

namespace brindlekit {

std::optional<StickInput> BkMultiGamepadAnalogStick::getStickInput(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int32_t id : {BkGamepadInputID::LEFT_ANALOG_STICK, BkGamepadInputID::RIGHT_ANALOG_STICK}) {
    const std::string side = id == BkGamepadInputID::LEFT_ANALOG_STICK ? "left" : "right";
    for (XY axis : {XY::X, XY::Y}) {
      for (bool positive : {false, true}) {
        const std::string candidate =
            side + "_analog_stick_" + (axis == XY::X ? "x" : "y") + (positive ? "_plus" : "_minus");
        // "Left_Analog_Stick_X_Plus" is lowered first and then matches the left stick, axis X,
        // positive true; a name that matches none of the candidates gives nullopt.
        if (candidate == lower) return StickInput{id, axis, positive};
      }
    }
  }
  return std::nullopt;
}

void BkMultiGamepadAnalogStick::destroy() {
  BkMultiGamepad::destroy();
  sInput.reset();
}

const BkGamepadAnalogStick* BkMultiGamepadAnalogStick::stick() const {
  if (!gamepad || !gamepad->mapping || !sInput) return nullptr;
  if (sInput->id != BkGamepadInputID::LEFT_ANALOG_STICK && sInput->id != BkGamepadInputID::RIGHT_ANALOG_STICK) {
    return nullptr;
  }
  return gamepad->mapping->getAnalogStick(sInput->id);
}

bool BkMultiGamepadAnalogStick::checkPressed() const {
  const BkGamepadAnalogStick* s = stick();
  if (!s) return false;
  const double value = sInput->axis == XY::X ? gamepad->getAnalogXAxisValue(s) : gamepad->getAnalogYAxisValue(s);
  const double zone = gamepad->get_deadZone();
  // Both comparisons are strict: with a dead zone of 0.2, a value of 0.2 is not pressed, 0.3
  // presses the plus side and -0.3 the minus side.
  return sInput->positive ? value > zone : value < -zone;
}

bool BkMultiGamepadAnalogStick::checkJustPressed() const {
  const BkGamepadAnalogStick* s = stick();
  if (!s) return false;
  const BkGamepadButton* axis = gamepad->buttonAt(axisID(*s));
  // The axis button's state carries no sign, so checkPressed() picks the side.
  return axis && axis->hasState(BkInputStates::JUST_PRESSED) && checkPressed();
}

bool BkMultiGamepadAnalogStick::checkJustReleased() const {
  const BkGamepadAnalogStick* s = stick();
  if (!s) return false;
  const BkGamepadButton* axis = gamepad->buttonAt(axisID(*s));
  return axis && axis->hasState(BkInputStates::JUST_RELEASED);
}

}  // namespace brindlekit
