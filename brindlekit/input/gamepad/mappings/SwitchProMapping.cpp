/*
 * Translates the buttons of a Switch Pro controller to and from the engine's shared ids, and
 * labels them with the names printed on the controller. Both letter pairs are exchanged on the way
 * in, and the label lookup undoes that for display. Ids the switches do not list are tried as
 * stick directions, using the two sticks that initValues also stores.
 */
#include "brindlekit/input/gamepad/mappings/SwitchProMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/SwitchProID.h"

namespace brindlekit {

using I = BkGamepadInputID;

void SwitchProMapping::initValues() {
  leftStick = SwitchProID::LEFT_ANALOG_STICK;
  rightStick = SwitchProID::RIGHT_ANALOG_STICK;
  supportsMotion = true;
}

int32_t SwitchProMapping::getID(int32_t rawID) const {
  switch (rawID) {
    // A and B are exchanged, and so are X and Y. Raw A becomes engine B; getRawID(B) gives raw A
    // again, and getInputLabel(B) gives "a". Changing the exchange in one of the three switches
    // alone would show the player a different button from the one that reacts.
    case SwitchProID::B: return I::A;
    case SwitchProID::A: return I::B;
    case SwitchProID::Y: return I::X;
    case SwitchProID::X: return I::Y;
    case SwitchProID::MINUS: return I::BACK;
    case SwitchProID::HOME: return I::GUIDE;
    case SwitchProID::PLUS: return I::START;
    case SwitchProID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case SwitchProID::RIGHT_STICK_CLICK: return I::RIGHT_STICK_CLICK;
    case SwitchProID::L: return I::LEFT_SHOULDER;
    case SwitchProID::R: return I::RIGHT_SHOULDER;
    case SwitchProID::DPAD_UP: return I::DPAD_UP;
    case SwitchProID::DPAD_DOWN: return I::DPAD_DOWN;
    case SwitchProID::DPAD_LEFT: return I::DPAD_LEFT;
    case SwitchProID::DPAD_RIGHT: return I::DPAD_RIGHT;
    case SwitchProID::ZL: return I::LEFT_TRIGGER;
    case SwitchProID::ZR: return I::RIGHT_TRIGGER;
    case SwitchProID::CAPTURE: return I::EXTRA_0;
    default: break;
  }
  // The flag is true here, where a right stick exists; the two Joy-Con mappings, which have only
  // one stick, pass false.
  return stickDirectionID(rawID, true);
}

int32_t SwitchProMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return SwitchProID::B;
    case I::B: return SwitchProID::A;
    case I::X: return SwitchProID::Y;
    case I::Y: return SwitchProID::X;
    case I::BACK: return SwitchProID::MINUS;
    case I::GUIDE: return SwitchProID::HOME;
    case I::START: return SwitchProID::PLUS;
    case I::LEFT_STICK_CLICK: return SwitchProID::LEFT_STICK_CLICK;
    case I::RIGHT_STICK_CLICK: return SwitchProID::RIGHT_STICK_CLICK;
    case I::LEFT_SHOULDER: return SwitchProID::L;
    case I::RIGHT_SHOULDER: return SwitchProID::R;
    case I::DPAD_UP: return SwitchProID::DPAD_UP;
    case I::DPAD_DOWN: return SwitchProID::DPAD_DOWN;
    case I::DPAD_LEFT: return SwitchProID::DPAD_LEFT;
    case I::DPAD_RIGHT: return SwitchProID::DPAD_RIGHT;
    case I::LEFT_TRIGGER: return SwitchProID::ZL;
    case I::RIGHT_TRIGGER: return SwitchProID::ZR;
    case I::EXTRA_0: return SwitchProID::CAPTURE;
    default: break;
  }
  return stickDirectionRaw(id, SwitchProID::LEFT_ANALOG_STICK.get(), SwitchProID::RIGHT_ANALOG_STICK.get());
}

// The stick clicks and the DPAD directions are not listed, so their labels come from the base
// class.
std::optional<std::string> SwitchProMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "b";
    case I::B: return "a";
    case I::X: return "y";
    case I::Y: return "x";
    case I::BACK: return "minus";
    case I::GUIDE: return "home";
    case I::START: return "plus";
    case I::LEFT_SHOULDER: return "l";
    case I::RIGHT_SHOULDER: return "r";
    case I::LEFT_TRIGGER: return "zl";
    case I::RIGHT_TRIGGER: return "zr";
    case I::EXTRA_0: return "capture";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
