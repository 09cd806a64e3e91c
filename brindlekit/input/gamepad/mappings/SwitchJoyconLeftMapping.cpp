/*
 * Maps a left Joy-Con used as a small controller of its own: its four direction buttons serve as
 * the face buttons, and its one stick as the left stick. getID and getRawID are inverse switches
 * that hand unlisted ids to the stick direction helpers, while getInputLabel names what is printed
 * on the device.
 */
#include "brindlekit/input/gamepad/mappings/SwitchJoyconLeftMapping.h"

#include "brindlekit/input/gamepad/BkGamepadInputID.h"
#include "brindlekit/input/gamepad/id/SwitchJoyconLeftID.h"

namespace brindlekit {

using I = BkGamepadInputID;

// rightStick is left alone, which matches the null right stick that getRawID passes on.
void SwitchJoyconLeftMapping::initValues() {
  leftStick = SwitchJoyconLeftID::LEFT_ANALOG_STICK;
  supportsMotion = true;
}

int32_t SwitchJoyconLeftMapping::getID(int32_t rawID) const {
  switch (rawID) {
    // The direction buttons do not yield DPAD ids. Raw DOWN, for example, becomes A, getRawID
    // turns A back into DOWN, and the label of A is "down".
    case SwitchJoyconLeftID::DOWN: return I::A;
    case SwitchJoyconLeftID::RIGHT: return I::B;
    case SwitchJoyconLeftID::LEFT: return I::X;
    case SwitchJoyconLeftID::UP: return I::Y;
    case SwitchJoyconLeftID::SL: return I::LEFT_SHOULDER;
    case SwitchJoyconLeftID::SR: return I::RIGHT_SHOULDER;
    // MINUS takes the START role here, whereas the Switch Pro mapping gives it BACK.
    case SwitchJoyconLeftID::MINUS: return I::START;
    case SwitchJoyconLeftID::LEFT_STICK_CLICK: return I::LEFT_STICK_CLICK;
    case SwitchJoyconLeftID::ZL: return I::LEFT_TRIGGER;
    case SwitchJoyconLeftID::L: return I::EXTRA_0;
    default: break;
  }
  return stickDirectionID(rawID, false);
}

int32_t SwitchJoyconLeftMapping::getRawID(int32_t id) const {
  switch (id) {
    case I::A: return SwitchJoyconLeftID::DOWN;
    case I::B: return SwitchJoyconLeftID::RIGHT;
    case I::X: return SwitchJoyconLeftID::LEFT;
    case I::Y: return SwitchJoyconLeftID::UP;
    case I::LEFT_SHOULDER: return SwitchJoyconLeftID::SL;
    case I::RIGHT_SHOULDER: return SwitchJoyconLeftID::SR;
    case I::START: return SwitchJoyconLeftID::MINUS;
    case I::LEFT_STICK_CLICK: return SwitchJoyconLeftID::LEFT_STICK_CLICK;
    case I::LEFT_TRIGGER: return SwitchJoyconLeftID::ZL;
    case I::EXTRA_0: return SwitchJoyconLeftID::L;
    default: break;
  }
  return stickDirectionRaw(id, SwitchJoyconLeftID::LEFT_ANALOG_STICK.get(), nullptr);
}

std::optional<std::string> SwitchJoyconLeftMapping::getInputLabel(int32_t id) const {
  switch (id) {
    case I::A: return "down";
    case I::B: return "right";
    case I::X: return "left";
    case I::Y: return "up";
    case I::LEFT_SHOULDER: return "sl";
    case I::RIGHT_SHOULDER: return "sr";
    case I::START: return "minus";
    case I::LEFT_TRIGGER: return "zl";
    case I::EXTRA_0: return "l";
    default: return BkGamepadMapping::getInputLabel(id);
  }
}

}  // namespace brindlekit
