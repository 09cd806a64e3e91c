#pragma once
// The raw ids of Logitech controllers: the places at which the platform's
// controller layer reports them (axes 0 to 5, buttons from 6 in its standard
// order), each named after the pad's own numbered label.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class LogitechID : public rt::Object {
 public:
  LogitechID() = delete;

  static constexpr int32_t ONE = 8;
  static constexpr int32_t TWO = 6;
  static constexpr int32_t THREE = 7;
  static constexpr int32_t FOUR = 9;
  static constexpr int32_t FIVE = 15;
  static constexpr int32_t SIX = 16;
  static constexpr int32_t SEVEN = 4;
  static constexpr int32_t EIGHT = 5;
  static constexpr int32_t NINE = 10;
  static constexpr int32_t TEN = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t LOGITECH = 11;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<BkGamepadAnalogStick> RIGHT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
