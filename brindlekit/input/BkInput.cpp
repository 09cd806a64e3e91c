#include "brindlekit/input/BkInput.h"

namespace brindlekit {

using namespace BkInputStates;

void BkInput::press() {
  last = current;
  current = get_pressed() ? PRESSED : JUST_PRESSED;
}

void BkInput::release() {
  last = current;
  current = get_pressed() ? JUST_RELEASED : RELEASED;
}

void BkInput::update() {
  // The first update after an event only copies, so the transient value set
  // by the event is what this step sees; the second one moves it on.
  if (last == JUST_RELEASED && current == JUST_RELEASED) {
    current = last = RELEASED;
    return;
  }
  if (last == JUST_PRESSED && current == JUST_PRESSED) current = PRESSED;
  last = current;
}

void BkInput::reset() { current = last = RELEASED; }

bool BkInput::hasState(BkInputState state) const {
  switch (state) {
    case JUST_RELEASED: return get_justReleased();
    case RELEASED: return get_released();
    case PRESSED: return get_pressed();
    case JUST_PRESSED: return get_justPressed();
    default: return false;
  }
}

}  // namespace brindlekit
