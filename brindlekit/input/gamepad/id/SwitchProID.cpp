/*
 * Defines and builds the two Switch Pro sticks.
 */
#include "brindlekit/input/gamepad/id/SwitchProID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> SwitchProID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> SwitchProID::RIGHT_ANALOG_STICK;

void SwitchProID::initStatics() {
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, std::nullopt, std::nullopt});
  // The right stick's ids carry on where the left's end at 25, so no direction id is shared
  // between them.
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{26, 27, 28, 29, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
