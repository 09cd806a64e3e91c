/*
 * Answers a gamepad multi-input's tests by asking the gamepad it points at: one button's state for
 * the input itself, pressed states for the combo and forbidden lists.
 */
#include "brindlekit/addons/ui/BkMultiGamepad.h"

namespace brindlekit {

void BkMultiGamepad::destroy() {
  BkBaseMultiInput::destroy();
  gamepad = nullptr;
}

bool BkMultiGamepad::checkState(BkInputState state) const {
  if (!gamepad) return false;
  if (input == BkGamepadInputID::ANY) return gamepad->anyButton(state);
  if (input == BkGamepadInputID::NONE) return !gamepad->anyButton(state);
  // Without a mapping the raw id is -1; a lookup that finds no button gives false.
  const BkGamepadButton* button = gamepad->buttonAt(gamepad->mapping ? gamepad->mapping->getRawID(input) : -1);
  return button && button->hasState(state);
}

bool BkMultiGamepad::checkCombos(bool value) const {
  const auto* list = combos ? &*combos : nullptr;
  return gamepad && value == gamepad->checkButtonArrayState(list, BkInputStates::PRESSED);
}

bool BkMultiGamepad::checkForbiddens(bool value) const {
  const auto* list = forbiddens ? &*forbiddens : nullptr;
  return gamepad && value == gamepad->checkButtonArrayState(list, BkInputStates::PRESSED);
}

}  // namespace brindlekit
