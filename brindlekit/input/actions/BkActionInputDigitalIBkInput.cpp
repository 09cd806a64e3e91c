/*
 * Reads a bound engine object directly on each check, with no state of its own to advance.
 */
#include "brindlekit/input/actions/BkActionInputDigitalIBkInput.h"

namespace brindlekit {

bool BkActionInputDigitalIBkInput::check(BkAction&) {
  const IBkInput* object = liveInput();
  // A vanished object satisfies RELEASED but not JUST_RELEASED, so its going away does not fire a
  // release.
  if (!object) return trigger == BkInputStates::RELEASED;
  switch (trigger) {
    case BkInputStates::PRESSED: return object->get_pressed() || object->get_justPressed();
    case BkInputStates::RELEASED: return !object->get_pressed() || object->get_justReleased();
    case BkInputStates::JUST_PRESSED: return object->get_justPressed();
    case BkInputStates::JUST_RELEASED: return object->get_justReleased();
    default: return false;
  }
}

}  // namespace brindlekit
