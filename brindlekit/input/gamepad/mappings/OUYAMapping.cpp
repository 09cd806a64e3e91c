/*
 * Maps OUYA raw ids to logical inputs and back and names the face buttons as the pad does. Both
 * tables cover the same buttons and triggers, and the base's helpers add the stick directions.
 */
#include "brindlekit/input/gamepad/mappings/OUYAMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/OUYAID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void OUYAMapping::initValues() {
  leftStick = OUYAID::LEFT_ANALOG_STICK;
  rightStick = OUYAID::RIGHT_ANALOG_STICK;
}

// Raw and logical letters differ: OUYAID::O is logical A, while OUYAID::A is logical B. Only Y
// keeps its letter, so check the prefix when editing a case.
int32_t OUYAMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case OUYAID::HOME: return I::GUIDE;
    case OUYAID::O: return I::A;
    case OUYAID::A: return I::B;
    case OUYAID::U: return I::X;
    case OUYAID::Y: return I::Y;
    case OUYAID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case OUYAID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case OUYAID::LB: return I::LEFT_SHOULDER;
    case OUYAID::RB: return I::RIGHT_SHOULDER;
    case OUYAID::DPAD_UP: return I::DPAD_UP;
    case OUYAID::DPAD_DOWN: return I::DPAD_DOWN;
    case OUYAID::DPAD_LEFT: return I::DPAD_LEFT;
    case OUYAID::DPAD_RIGHT: return I::DPAD_RIGHT;
    case OUYAID::LEFT_TRIGGER: return I::LEFT_TRIGGER;
    case OUYAID::RIGHT_TRIGGER: return I::RIGHT_TRIGGER;
    default: break;
  }
  // Needs the sticks from initValues; getRawID reads them straight from OUYAID instead.
  return stickDirectionID(rawID, true);
}

int32_t OUYAMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::GUIDE: return OUYAID::HOME;
    case I::A: return OUYAID::O;
    case I::B: return OUYAID::A;
    case I::X: return OUYAID::U;
    case I::Y: return OUYAID::Y;
    case I::LEFT_STICK_CLICK: return OUYAID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return OUYAID::RIGHT_STICK_CLICK;
    case I::LEFT_SHOULDER: return OUYAID::LB;
    case I::RIGHT_SHOULDER: return OUYAID::RB;
    case I::DPAD_UP: return OUYAID::DPAD_UP;
    case I::DPAD_DOWN: return OUYAID::DPAD_DOWN;
    case I::DPAD_LEFT: return OUYAID::DPAD_LEFT;
    case I::DPAD_RIGHT: return OUYAID::DPAD_RIGHT;
    case I::LEFT_TRIGGER: return OUYAID::LEFT_TRIGGER;
    case I::RIGHT_TRIGGER: return OUYAID::RIGHT_TRIGGER;
    default: break;
  }
  return stickDirectionRaw(id, OUYAID::LEFT_ANALOG_STICK.get(), OUYAID::RIGHT_ANALOG_STICK.get());
}

// Follows the raw letters, so logical B reads "a", not the shared "b". The shoulders and triggers
// aren't listed and keep "lb", "rb", "lt" and "rt".
std::optional<std::string> OUYAMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "o";
    case I::B: return "a";
    case I::X: return "u";
    case I::Y: return "y";
    case I::GUIDE: return "home";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
