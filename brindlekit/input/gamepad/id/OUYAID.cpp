/*
 * Defines and builds the two OUYA sticks.
 */
#include "brindlekit/input/gamepad/id/OUYAID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> OUYAID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> OUYAID::RIGHT_ANALOG_STICK;

void OUYAID::initStatics() {
  // Direction ids start at 23, above the highest button constant, DPAD_RIGHT at 20, and run on to
  // 30.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{23, 24, 25, 26, std::nullopt, std::nullopt});
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{27, 28, 29, 30, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
