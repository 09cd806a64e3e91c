/*
 * Answers state queries for sticks by turning a logical stick id into the raw ids of its two axes
 * through the gamepad's mapping, then testing each axis's button. A missing gamepad, mapping,
 * stick or button gives false.
 */
#include "brindlekit/input/gamepad/lists/BkGamepadAnalogStateList.h"

#include "brindlekit/input/gamepad/BkGamepad.h"

namespace brindlekit {

namespace {

const BkGamepadAnalogStick* stickOf(const BkGamepad* gamepad, int32_t id) {
  return gamepad && gamepad->mapping ? gamepad->mapping->getAnalogStick(id) : nullptr;
}

}  // namespace

bool BkGamepadAnalogStateList::checkXY(int32_t id) const {
  const BkGamepadAnalogStick* stick = stickOf(gamepad, id);
  if (!stick) return false;
  const bool x = checkRaw(stick->x, status);
  const bool y = checkRaw(stick->y, status);
  if (x && y) return true;
  // Lets one axis answer for the stick only while the other is at rest. If x matches but y is held
  // in some other state, neither fallback holds and the result is false.
  auto released = [this](int32_t axis) {
    return checkRaw(axis, BkInputStates::RELEASED) || checkRaw(axis, BkInputStates::JUST_RELEASED);
  };
  if (x && released(stick->y)) return true;
  return y && released(stick->x);
}

bool BkGamepadAnalogStateList::checkX(int32_t id) const {
  const BkGamepadAnalogStick* stick = stickOf(gamepad, id);
  return stick && checkRaw(stick->x, status);
}

bool BkGamepadAnalogStateList::checkY(int32_t id) const {
  const BkGamepadAnalogStick* stick = stickOf(gamepad, id);
  return stick && checkRaw(stick->y, status);
}

bool BkGamepadAnalogStateList::checkRaw(int32_t rawID, BkInputState state) const {
  const BkGamepadButton* button = gamepad ? gamepad->buttonAt(rawID) : nullptr;
  return button && button->hasState(state);
}

}  // namespace brindlekit
