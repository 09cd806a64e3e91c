#include "brindlekit/input/actions/BkActionInputDigitalIBkInput.h"

namespace brindlekit {

bool BkActionInputDigitalIBkInput::check(BkAction&) {
  if (!input) return false;
  switch (trigger) {
    case BkInputStates::PRESSED: return input->get_pressed() || input->get_justPressed();
    case BkInputStates::RELEASED: return !input->get_pressed() || input->get_justReleased();
    case BkInputStates::JUST_PRESSED: return input->get_justPressed();
    case BkInputStates::JUST_RELEASED: return input->get_justReleased();
    default: return false;
  }
}

}  // namespace brindlekit
