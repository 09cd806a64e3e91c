#pragma once
// The raw ids of Logitech controllers, whose buttons are numbered from 0 like the stick axes.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

class LogitechID {
 public:
  LogitechID() = delete;

  static constexpr int32_t ONE = 0;
  static constexpr int32_t TWO = 1;
  static constexpr int32_t THREE = 2;
  static constexpr int32_t FOUR = 3;
  static constexpr int32_t FIVE = 4;
  static constexpr int32_t SIX = 5;
  static constexpr int32_t SEVEN = 6;
  static constexpr int32_t EIGHT = 7;
  static constexpr int32_t NINE = 8;
  static constexpr int32_t TEN = 9;
  static constexpr int32_t LEFT_STICK_CLICK = 10;
  static constexpr int32_t RIGHT_STICK_CLICK = 11;
  static constexpr int32_t DPAD_UP = 16;
  static constexpr int32_t DPAD_DOWN = 17;
  static constexpr int32_t DPAD_LEFT = 18;
  static constexpr int32_t DPAD_RIGHT = 19;
  static constexpr int32_t LOGITECH = -5;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<BkGamepadAnalogStick> RIGHT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
