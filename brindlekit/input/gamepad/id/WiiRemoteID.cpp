/*
 * Defines and builds the Wii Remote's d-pad stick and its two analog sticks.
 */
#include "brindlekit/input/gamepad/id/WiiRemoteID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> WiiRemoteID::REMOTE_DPAD;
rt::Ref<BkGamepadAnalogStick> WiiRemoteID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> WiiRemoteID::RIGHT_ANALOG_STICK;

void WiiRemoteID::initStatics() {
  REMOTE_DPAD = rt::make<BkGamepadAnalogStick>(
      0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, 0.5, BkAnalogToDigitalMode::ONLY_DIGITAL});
  // Starts at 28 because 22 to 25 are the d-pad's directions and 26 and 27 are REMOTE_DPAD_X and
  // REMOTE_DPAD_Y.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{28, 29, 30, 31, std::nullopt, std::nullopt});
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{32, 33, 34, 35, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
