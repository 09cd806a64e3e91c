#pragma once
// The analog queries of a gamepad: its values, and which sticks just moved
// out of or back into the dead zone.
#include "brindlekit/input/gamepad/lists/BkGamepadAnalogStateList.h"
#include "brindlekit/input/gamepad/lists/BkGamepadAnalogValueList.h"

namespace brindlekit {

class BkGamepadAnalogList : public rt::Object {
 public:
  explicit BkGamepadAnalogList(BkGamepad* gamepad)
      : value(rt::make<BkGamepadAnalogValueList>(gamepad)),
        justMoved(rt::make<BkGamepadAnalogStateList>(BkInputStates::JUST_PRESSED, gamepad)),
        justReleased(rt::make<BkGamepadAnalogStateList>(BkInputStates::JUST_RELEASED, gamepad)) {}

  rt::Ref<BkGamepadAnalogValueList> value;
  rt::Ref<BkGamepadAnalogStateList> justMoved;
  rt::Ref<BkGamepadAnalogStateList> justReleased;

  // The gamepad is gone: every query answers false or 0 from now on.
  void forget() {
    value->gamepad = nullptr;
    justMoved->gamepad = nullptr;
    justReleased->gamepad = nullptr;
  }
};

}  // namespace brindlekit
