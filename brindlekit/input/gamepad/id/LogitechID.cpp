/*
 * Defines and builds the two Logitech sticks.
 */
#include "brindlekit/input/gamepad/id/LogitechID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> LogitechID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> LogitechID::RIGHT_ANALOG_STICK;

void LogitechID::initStatics() {
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{24, 25, 26, 27, std::nullopt, std::nullopt});
  // Axes 2 and 3 press ids 28 to 31, clear of the left stick's 24 to 27 and of DPAD_RIGHT at 20.
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{28, 29, 30, 31, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
