#pragma once
// A button list of a gamepad for one input state, with one property per
// logical input: `gamepad->pressed.A` tells whether A is down.
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/lists/BkBaseGamepadList.h"

// Every logical input with a property, in the order of the ids.
#define BK_GAMEPAD_BUTTON_LIST(ENTRY) \
  ENTRY(A) \
  ENTRY(B) \
  ENTRY(X) \
  ENTRY(Y) \
  ENTRY(LEFT_SHOULDER) \
  ENTRY(RIGHT_SHOULDER) \
  ENTRY(BACK) \
  ENTRY(START) \
  ENTRY(LEFT_STICK_CLICK) \
  ENTRY(RIGHT_STICK_CLICK) \
  ENTRY(GUIDE) \
  ENTRY(DPAD_UP) \
  ENTRY(DPAD_DOWN) \
  ENTRY(DPAD_LEFT) \
  ENTRY(DPAD_RIGHT) \
  ENTRY(LEFT_TRIGGER_BUTTON) \
  ENTRY(RIGHT_TRIGGER_BUTTON) \
  ENTRY(LEFT_TRIGGER) \
  ENTRY(RIGHT_TRIGGER) \
  ENTRY(LEFT_ANALOG_STICK) \
  ENTRY(RIGHT_ANALOG_STICK) \
  ENTRY(DPAD) \
  ENTRY(TILT_PITCH) \
  ENTRY(TILT_ROLL) \
  ENTRY(POINTER_X) \
  ENTRY(POINTER_Y) \
  ENTRY(EXTRA_0) \
  ENTRY(EXTRA_1) \
  ENTRY(EXTRA_2) \
  ENTRY(EXTRA_3) \
  ENTRY(LEFT_STICK_DIGITAL_UP) \
  ENTRY(LEFT_STICK_DIGITAL_RIGHT) \
  ENTRY(LEFT_STICK_DIGITAL_DOWN) \
  ENTRY(LEFT_STICK_DIGITAL_LEFT) \
  ENTRY(RIGHT_STICK_DIGITAL_UP) \
  ENTRY(RIGHT_STICK_DIGITAL_RIGHT) \
  ENTRY(RIGHT_STICK_DIGITAL_DOWN) \
  ENTRY(RIGHT_STICK_DIGITAL_LEFT)

namespace brindlekit {

class BkGamepadButtonList : public BkBaseGamepadList {
 public:
  using BkBaseGamepadList::BkBaseGamepadList;

#define BK_GAMEPAD_BUTTON_GETTER(NAME) \
  bool get_##NAME() const { return check(BkGamepadInputID::NAME); }
  BK_GAMEPAD_BUTTON_LIST(BK_GAMEPAD_BUTTON_GETTER)
#undef BK_GAMEPAD_BUTTON_GETTER
};

}  // namespace brindlekit
