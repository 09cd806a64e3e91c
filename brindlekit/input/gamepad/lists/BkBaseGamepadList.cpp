/*
 * Answers whether a gamepad's buttons are in this list's state, by logical id, by raw id or across
 * all buttons.
 */
#include "brindlekit/input/gamepad/lists/BkBaseGamepadList.h"

#include "brindlekit/input/gamepad/BkGamepad.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"

namespace brindlekit {

bool BkBaseGamepadList::check(int32_t id) const {
  if (!gamepad) return false;
  if (id == BkGamepadInputID::ANY) return gamepad->anyButton(status);
  if (id == BkGamepadInputID::NONE) return !gamepad->anyButton(status);
  // With no mapping the raw id is -1, which lies outside the button list, so the answer is false.
  return checkRaw(gamepad->mapping ? gamepad->mapping->getRawID(id) : -1);
}

bool BkBaseGamepadList::checkRaw(int32_t rawID) const {
  const BkGamepadButton* button = gamepad ? gamepad->buttonAt(rawID) : nullptr;
  return button && button->hasState(status);
}

bool BkBaseGamepadList::get_ANY() const {
  if (!gamepad) return false;
  for (const auto& button : gamepad->buttons) {
    if (button && button->hasState(status)) return true;
  }
  return false;
}

bool BkBaseGamepadList::get_ALL() const {
  if (!gamepad) return true;
  for (const auto& button : gamepad->buttons) {
    // Gaps in the list are skipped, so a gamepad without a single real button still answers true.
    if (button && !button->hasState(status)) return false;
  }
  return true;
}

bool BkBaseGamepadList::get_NONE() const { return !get_ANY(); }

}  // namespace brindlekit
