#include "brindlekit/input/BkInput.h"

namespace brindlekit {

using namespace BkInputStates;

void BkInput::press(double timeMs) {
  // Down again before a held-back release was applied: the unseen press
  // stays as it is, with its time, and the key is simply held.
  if (releasePending) {
    releasePending = false;
    releaseTimeMs = kNoTime;
    return;
  }
  last = current;
  // A repeated down of a held key is no new press: the first one's time stays.
  if (!get_pressed()) pressTimeMs = timeMs;
  current = get_pressed() ? PRESSED : JUST_PRESSED;
}

void BkInput::release(double timeMs) {
  releasePending = false;
  last = current;
  if (get_pressed()) releaseTimeMs = timeMs;
  current = get_pressed() ? JUST_RELEASED : RELEASED;
}

void BkInput::releaseKeepingUnseenPress(double timeMs) {
  // A press that no step has seen yet would be lost if the release replaced
  // it now (a quick tap, or two events in one slow frame): hold the release
  // back until the step after the one that sees the press.
  if (current == JUST_PRESSED && last != JUST_PRESSED) {
    releasePending = true;
    releaseTimeMs = timeMs;
    return;
  }
  release(timeMs);
}

void BkInput::update() {
  // The first update after an event only copies, so the transient value set
  // by the event is what this step sees; the second one moves it on.
  if (last == JUST_RELEASED && current == JUST_RELEASED) {
    current = last = RELEASED;
    return;
  }
  if (last == JUST_PRESSED && current == JUST_PRESSED) {
    if (releasePending) {
      // The press was seen by the previous step; this one sees the release,
      // and the next update settles it, as for any other release.
      releasePending = false;
      current = last = JUST_RELEASED;
      return;
    }
    current = PRESSED;
  }
  last = current;
}

void BkInput::reset() {
  releasePending = false;
  pressTimeMs = releaseTimeMs = kNoTime;
  current = last = RELEASED;
}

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
