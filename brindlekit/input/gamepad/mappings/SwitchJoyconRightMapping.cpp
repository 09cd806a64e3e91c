/*
 * Maps a right Joy-Con used as a controller of its own, with its single stick in the role of the
 * left stick. Buttons are translated by two inverse switches, and ids outside them go to the stick
 * direction helpers. The engine ids do not follow the printed letters throughout, so getInputLabel
 * turns them back into the names on the device.
 */
#include "brindlekit/input/gamepad/mappings/SwitchJoyconRightMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconRightID.h"

namespace brindlekit {

using I = BkGamepadInputID;

// The only stick is stored as leftStick, so code that reads the left stick works although this is
// the right-hand device.
void SwitchJoyconRightMapping::initValues() {
  leftStick = SwitchJoyconRightID::LEFT_ANALOG_STICK;
  supportsMotion = true;
}

int32_t SwitchJoyconRightMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case SwitchJoyconRightID::A: return I::A;
    // X and B trade places while A and Y keep their names: raw X becomes engine B, and engine B is
    // labelled "x". The same exchange appears in getRawID and getInputLabel, so all three must
    // change together.
    case SwitchJoyconRightID::X: return I::B;
    case SwitchJoyconRightID::B: return I::X;
    case SwitchJoyconRightID::Y: return I::Y;
    case SwitchJoyconRightID::SL: return I::LEFT_SHOULDER;
    case SwitchJoyconRightID::SR: return I::RIGHT_SHOULDER;
    case SwitchJoyconRightID::PLUS: return I::START;
    case SwitchJoyconRightID::HOME: return I::GUIDE;
    case SwitchJoyconRightID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case SwitchJoyconRightID::ZR: return I::RIGHT_TRIGGER;
    case SwitchJoyconRightID::R: return I::EXTRA_0;
    default: break;
  }
  return stickDirectionID(rawID, false);
}

int32_t SwitchJoyconRightMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return SwitchJoyconRightID::A;
    case I::B: return SwitchJoyconRightID::X;
    case I::X: return SwitchJoyconRightID::B;
    case I::Y: return SwitchJoyconRightID::Y;
    case I::LEFT_SHOULDER: return SwitchJoyconRightID::SL;
    case I::RIGHT_SHOULDER: return SwitchJoyconRightID::SR;
    case I::START: return SwitchJoyconRightID::PLUS;
    case I::GUIDE: return SwitchJoyconRightID::HOME;
    case I::LEFT_STICK_CLICK: return SwitchJoyconRightID::LEFT_STICK_CLICK;
    case I::RIGHT_TRIGGER: return SwitchJoyconRightID::ZR;
    case I::EXTRA_0: return SwitchJoyconRightID::R;
    default: break;
  }
  return stickDirectionRaw(id, SwitchJoyconRightID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconRightMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "a";
    case I::B: return "x";
    case I::X: return "b";
    case I::Y: return "y";
    case I::LEFT_SHOULDER: return "sl";
    case I::RIGHT_SHOULDER: return "sr";
    case I::START: return "plus";
    case I::GUIDE: return "home";
    case I::RIGHT_TRIGGER: return "zr";
    case I::EXTRA_0: return "r";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
