/*
 * Defines and builds the two PlayStation 4 sticks.
 */
#include "brindlekit/input/gamepad/id/PS4ID.h"

namespace brindlekit {

rt::Ref<BkGamepadAnalogStick> PS4ID::LEFT_ANALOG_STICK;
rt::Ref<BkGamepadAnalogStick> PS4ID::RIGHT_ANALOG_STICK;

void PS4ID::initStatics() {
  // The ids follow the order up, down, left, right, so pushing this stick left presses 24.
  LEFT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(0, 1, BkGamepadAnalogStick::Settings{22, 23, 24, 25, std::nullopt, std::nullopt});
  RIGHT_ANALOG_STICK = rt::make<BkGamepadAnalogStick>(2, 3, BkGamepadAnalogStick::Settings{26, 27, 28, 29, std::nullopt, std::nullopt});
}

}  // namespace brindlekit
