/*
 * Answers keyboard multi-input tests through the global BkG::keys: the input by its own state,
 * combos and forbidden keys by whether their list reads as pressed.
 */
#include "brindlekit/addons/ui/BkMultiKey.h"

#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"

namespace brindlekit {

namespace {

bool keyIs(int32_t key, BkInputState state) { return BkG::keys && BkG::keys->checkStatus(key, state); }

bool anyHeld(const BkBaseMultiInput::Inputs& keys) {
  // A missing list or keyboard counts as not held, so without forbidden keys
  // checkForbiddens(false) is true.
  return BkG::keys && keys && BkG::keys->checkKeyArrayState(&*keys, BkInputStates::PRESSED);
}

}  // namespace

bool BkMultiKey::checkJustPressed() const { return keyIs(input, BkInputStates::JUST_PRESSED); }

bool BkMultiKey::checkJustReleased() const { return keyIs(input, BkInputStates::JUST_RELEASED); }

bool BkMultiKey::checkPressed() const { return keyIs(input, BkInputStates::PRESSED); }

bool BkMultiKey::checkCombos(bool value) const { return value == anyHeld(combos); }

bool BkMultiKey::checkForbiddens(bool value) const { return value == anyHeld(forbiddens); }

}  // namespace brindlekit
