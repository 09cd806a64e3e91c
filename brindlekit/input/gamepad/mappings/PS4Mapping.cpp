/*
 * Maps PS4 raw ids to logical inputs and back, relabels the buttons, and marks the model as having
 * motion and a pointer. Button tables come first and stick directions are the fallback in both
 * translations.
 */
#include "brindlekit/input/gamepad/mappings/PS4Mapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/PS4ID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void PS4Mapping::initValues() {
  leftStick = PS4ID::LEFT_ANALOG_STICK;
  rightStick = PS4ID::RIGHT_ANALOG_STICK;
  // These flags open the motion and pointer value lists, which would otherwise return 0 without
  // asking the gamepad.
  supportsMotion = true;
  supportsPointer = true;
}

// X means two things here: PS4ID::X is logical A, while logical X is SQUARE. L2 and R2 have no
// case, as they are translated only in getRawID.
int32_t PS4Mapping::getID(int32_t rawID) const {
  switch (rawID) {
    case PS4ID::X: return I::A;
    case PS4ID::CIRCLE: return I::B;
    case PS4ID::SQUARE: return I::X;
    case PS4ID::TRIANGLE: return I::Y;
    case PS4ID::SHARE: return I::BACK;
    case PS4ID::PS: return I::GUIDE;
    case PS4ID::OPTIONS: return I::START;
    case PS4ID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case PS4ID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case PS4ID::L1: return I::LEFT_SHOULDER;
    case PS4ID::R1: return I::RIGHT_SHOULDER;
    case PS4ID::DPAD_UP: return I::DPAD_UP;
    case PS4ID::DPAD_DOWN: return I::DPAD_DOWN;
    case PS4ID::DPAD_LEFT: return I::DPAD_LEFT;
    case PS4ID::DPAD_RIGHT: return I::DPAD_RIGHT;
    default: break;
  }
  return stickDirectionID(rawID, true);
}

int32_t PS4Mapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return PS4ID::X;
    case I::B: return PS4ID::CIRCLE;
    case I::X: return PS4ID::SQUARE;
    case I::Y: return PS4ID::TRIANGLE;
    case I::BACK: return PS4ID::SHARE;
    case I::GUIDE: return PS4ID::PS;
    case I::START: return PS4ID::OPTIONS;
    case I::LEFT_STICK_CLICK: return PS4ID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return PS4ID::RIGHT_STICK_CLICK;
    case I::LEFT_SHOULDER: return PS4ID::L1;
    case I::RIGHT_SHOULDER: return PS4ID::R1;
    case I::DPAD_UP: return PS4ID::DPAD_UP;
    case I::DPAD_DOWN: return PS4ID::DPAD_DOWN;
    case I::DPAD_LEFT: return PS4ID::DPAD_LEFT;
    case I::DPAD_RIGHT: return PS4ID::DPAD_RIGHT;
    case I::LEFT_TRIGGER: return PS4ID::L2;
    case I::RIGHT_TRIGGER: return PS4ID::R2;
    default: break;
  }
  // Passes the PS4ID sticks directly, so the result does not depend on the mapping's own stick
  // members.
  return stickDirectionRaw(id, PS4ID::LEFT_ANALOG_STICK.get(), PS4ID::RIGHT_ANALOG_STICK.get());
}

// Shows the pad's own names, so logical A reads "x" and logical X reads "square". Other inputs go
// to the base, which labels them only if getRawID finds a raw id: the stick clicks read "ls-click"
// and "rs-click", while the tilt axes get none.
std::optional<std::string> PS4Mapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "x";
    case I::B: return "circle";
    case I::X: return "square";
    case I::Y: return "triangle";
    case I::BACK: return "share";
    case I::GUIDE: return "ps";
    case I::START: return "options";
    case I::LEFT_SHOULDER: return "l1";
    case I::RIGHT_SHOULDER: return "r1";
    case I::LEFT_TRIGGER: return "l2";
    case I::RIGHT_TRIGGER: return "r2";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
