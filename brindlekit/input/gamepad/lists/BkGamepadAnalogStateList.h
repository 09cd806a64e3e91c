#pragma once
// Whether a stick, or one of its axes, has an input state: an axis's own
// button is pressed while the axis is out of the dead zone.
#include <cstdint>

#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkGamepad;

class BkGamepadAnalogStateList : public rt::Object {
 public:
  BkGamepadAnalogStateList(BkInputState status, BkGamepad* gamepad) : gamepad(gamepad), status(status) {}

  BkGamepad* gamepad;
  BkInputState status;

  bool get_LEFT_STICK() const { return checkXY(BkGamepadInputID::LEFT_ANALOG_STICK); }
  bool get_LEFT_STICK_X() const { return checkX(BkGamepadInputID::LEFT_ANALOG_STICK); }
  bool get_LEFT_STICK_Y() const { return checkY(BkGamepadInputID::LEFT_ANALOG_STICK); }
  bool get_RIGHT_STICK() const { return checkXY(BkGamepadInputID::RIGHT_ANALOG_STICK); }
  bool get_RIGHT_STICK_X() const { return checkX(BkGamepadInputID::RIGHT_ANALOG_STICK); }
  bool get_RIGHT_STICK_Y() const { return checkY(BkGamepadInputID::RIGHT_ANALOG_STICK); }

  // Both axes in the state, or one in it while the other is released.
  bool checkXY(int32_t id) const;
  bool checkX(int32_t id) const;
  bool checkY(int32_t id) const;
  bool checkRaw(int32_t rawID, BkInputState state) const;
};

}  // namespace brindlekit
