/*
 * Defines and builds the right Joy-Con's single stick.
 */
#include "brindlekit/input/gamepad/id/SwitchJoyconRightID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> SwitchJoyconRightID::LEFT_ANALOG_STICK;

void SwitchJoyconRightID::initStatics() {
  // Uses axes 0 and 1, as the left Joy-Con does.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
