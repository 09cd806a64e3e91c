/*
 * Decides whether a sampled input state satisfies a trigger; it keeps no state of its own, so
 * analog axes and mouse buttons can share it.
 */
#include "brindlekit/input/actions/BkActionInput.h"

namespace brindlekit {

bool BkActionInput::compareState(BkInputState trigger, BkInputState state) {
  using namespace BkInputStates;
  switch (trigger) {
    case PRESSED: return state == PRESSED || state == JUST_PRESSED;
    case RELEASED: return state == RELEASED || state == JUST_RELEASED;
    case JUST_PRESSED: return state == JUST_PRESSED;
    case JUST_RELEASED: return state == JUST_RELEASED;
    default: return false;
  }
}

}  // namespace brindlekit
