/*
 * Defines and builds the Mayflash adapter's sticks, one of which is the remote's own d-pad.
 */
#include "brindlekit/input/gamepad/id/MayflashWiiRemoteID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> MayflashWiiRemoteID::REMOTE_DPAD;
rt::Ref<BkGamepadAnalogStick> MayflashWiiRemoteID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> MayflashWiiRemoteID::RIGHT_ANALOG_STICK;

void MayflashWiiRemoteID::initStatics() {
  // It shares axes 0 and 1 with the left stick but presses 22 to 25, the REMOTE_DPAD_* ids,
  // instead of 26 to 29.
  REMOTE_DPAD = rt::make<BkGamepadAnalogStick>(
      0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, 0.5, BkAnalogToDigitalMode::ONLY_DIGITAL});
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{26, 27, 28, 29, std::nullopt, std::nullopt});
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{30, 31, 32, 33, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
