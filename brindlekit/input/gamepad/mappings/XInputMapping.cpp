/*
 * Translates XInput button ids to the engine's shared ids and back. The face buttons keep their
 * letters in both directions, and LB and RB become the shoulders. Ids outside the two switches go
 * to the stick direction helpers with the sticks that initValues stores. No label method is
 * overridden, so names come from the base class.
 */
#include "brindlekit/input/gamepad/mappings/XInputMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/XInputID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void XInputMapping::initValues() {
  leftStick = XInputID::LEFT_ANALOG_STICK;
  rightStick = XInputID::RIGHT_ANALOG_STICK;
}

// The case labels must all have different values, so giving two raw ids the same number would stop
// this from compiling. The same holds for the engine ids in getRawID.
int32_t XInputMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case XInputID::GUIDE: return I::GUIDE;
    case XInputID::LEFT_TRIGGER: return I::LEFT_TRIGGER;
    case XInputID::RIGHT_TRIGGER: return I::RIGHT_TRIGGER;
    case XInputID::A: return I::A;
    case XInputID::B: return I::B;
    case XInputID::X: return I::X;
    case XInputID::Y: return I::Y;
    case XInputID::BACK: return I::BACK;
    case XInputID::START: return I::START;
    case XInputID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case XInputID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case XInputID::LB: return I::LEFT_SHOULDER;
    case XInputID::RB: return I::RIGHT_SHOULDER;
    case XInputID::DPAD_UP: return I::DPAD_UP;
    case XInputID::DPAD_DOWN: return I::DPAD_DOWN;
    case XInputID::DPAD_LEFT: return I::DPAD_LEFT;
    case XInputID::DPAD_RIGHT: return I::DPAD_RIGHT;
    default: break;
  }
  // Tried only after the button table, so a raw id listed above is never read as a stick
  // direction.
  return stickDirectionID(rawID, true);
}

// The inverse of getID: LB becomes LEFT_SHOULDER there, and LEFT_SHOULDER gives LB here. A new
// button needs an entry in both.
int32_t XInputMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::LEFT_TRIGGER: return XInputID::LEFT_TRIGGER;
    case I::RIGHT_TRIGGER: return XInputID::RIGHT_TRIGGER;
    case I::A: return XInputID::A;
    case I::B: return XInputID::B;
    case I::X: return XInputID::X;
    case I::Y: return XInputID::Y;
    case I::BACK: return XInputID::BACK;
    case I::GUIDE: return XInputID::GUIDE;
    case I::START: return XInputID::START;
    case I::LEFT_STICK_CLICK: return XInputID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return XInputID::RIGHT_STICK_CLICK;
    case I::LEFT_SHOULDER: return XInputID::LB;
    case I::RIGHT_SHOULDER: return XInputID::RB;
    case I::DPAD_UP: return XInputID::DPAD_UP;
    case I::DPAD_DOWN: return XInputID::DPAD_DOWN;
    case I::DPAD_LEFT: return XInputID::DPAD_LEFT;
    case I::DPAD_RIGHT: return XInputID::DPAD_RIGHT;
    default: break;
  }
  return stickDirectionRaw(id, XInputID::LEFT_ANALOG_STICK.get(), XInputID::RIGHT_ANALOG_STICK.get());
}

}  // namespace brindlekit
