/*
 * Defines and builds the two XInput sticks.
 */
#include "brindlekit/input/gamepad/id/XInputID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> XInputID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> XInputID::RIGHT_ANALOG_STICK;

void XInputID::initStatics() {
  // Direction ids start at 21 here, so the same number can mean another direction on another
  // model.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{21, 22, 23, 24, std::nullopt, std::nullopt});
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{25, 26, 27, 28, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
