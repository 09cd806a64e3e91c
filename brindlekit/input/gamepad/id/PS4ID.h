#pragma once
// The raw ids of PlayStation 4 controllers.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class PS4ID : public rt::Object {
 public:
  PS4ID() = delete;

  static constexpr int32_t X = 6;
  static constexpr int32_t CIRCLE = 7;
  static constexpr int32_t SQUARE = 8;
  static constexpr int32_t TRIANGLE = 9;
  static constexpr int32_t PS = 11;
  static constexpr int32_t OPTIONS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t L1 = 15;
  static constexpr int32_t R1 = 16;
  static constexpr int32_t SHARE = 10;
  static constexpr int32_t TOUCHPAD_CLICK = 30;
  static constexpr int32_t L2 = 4;
  static constexpr int32_t R2 = 5;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<BkGamepadAnalogStick> RIGHT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
