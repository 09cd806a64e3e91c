/*
 * Defines and builds the left Joy-Con's single stick.
 */
#include "brindlekit/input/gamepad/id/SwitchJoyconLeftID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> SwitchJoyconLeftID::LEFT_ANALOG_STICK;

void SwitchJoyconLeftID::initStatics() {
  // Its direction ids begin right after CAPTURE at 21.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
