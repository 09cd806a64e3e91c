/*
 * Maps MFi raw ids to logical inputs and back, with the base's helpers covering the stick
 * directions. Labels are the base's, so the shoulders read "lb" and "rb".
 */
#include "brindlekit/input/gamepad/mappings/MFiMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/MFiID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void MFiMapping::initValues() {
  leftStick = MFiID::LEFT_ANALOG_STICK;
  rightStick = MFiID::RIGHT_ANALOG_STICK;
}

// Has no case for the triggers, which are translated only from logical to raw in getRawID.
int32_t MFiMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case MFiID::A: return I::A;
    case MFiID::B: return I::B;
    case MFiID::X: return I::X;
    case MFiID::Y: return I::Y;
    case MFiID::BACK: return I::BACK;
    case MFiID::GUIDE: return I::GUIDE;
    case MFiID::START: return I::START;
    case MFiID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case MFiID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case MFiID::LB: return I::LEFT_SHOULDER;
    case MFiID::RB: return I::RIGHT_SHOULDER;
    case MFiID::DPAD_UP: return I::DPAD_UP;
    case MFiID::DPAD_DOWN: return I::DPAD_DOWN;
    case MFiID::DPAD_LEFT: return I::DPAD_LEFT;
    case MFiID::DPAD_RIGHT: return I::DPAD_RIGHT;
    default: break;
  }
  // Reached only by raw ids without a case above; it depends on the sticks set in initValues and
  // gives NONE if neither has a matching direction.
  return stickDirectionID(rawID, true);
}

int32_t MFiMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return MFiID::A;
    case I::B: return MFiID::B;
    case I::X: return MFiID::X;
    case I::Y: return MFiID::Y;
    case I::BACK: return MFiID::BACK;
    case I::GUIDE: return MFiID::GUIDE;
    case I::START: return MFiID::START;
    case I::LEFT_STICK_CLICK: return MFiID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return MFiID::RIGHT_STICK_CLICK;
    case I::LEFT_SHOULDER: return MFiID::LB;
    case I::RIGHT_SHOULDER: return MFiID::RB;
    case I::DPAD_UP: return MFiID::DPAD_UP;
    case I::DPAD_DOWN: return MFiID::DPAD_DOWN;
    case I::DPAD_LEFT: return MFiID::DPAD_LEFT;
    case I::DPAD_RIGHT: return MFiID::DPAD_RIGHT;
    case I::LEFT_TRIGGER: return MFiID::LEFT_TRIGGER;
    case I::RIGHT_TRIGGER: return MFiID::RIGHT_TRIGGER;
    default: break;
  }
  // An id that is no stick direction ends here as -1, which getInputLabel in turn reads as "no
  // label".
  return stickDirectionRaw(id, MFiID::LEFT_ANALOG_STICK.get(), MFiID::RIGHT_ANALOG_STICK.get());
}

}  // namespace brindlekit
