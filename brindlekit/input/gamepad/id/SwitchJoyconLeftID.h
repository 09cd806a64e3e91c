#pragma once
// The raw ids of the left Joy-Con held on its own; its direction buttons act as face buttons.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class SwitchJoyconLeftID : public rt::Object {
 public:
  SwitchJoyconLeftID() = delete;

  static constexpr int32_t ZL = 4;
  static constexpr int32_t DOWN = 6;
  static constexpr int32_t RIGHT = 7;
  static constexpr int32_t LEFT = 8;
  static constexpr int32_t UP = 9;
  static constexpr int32_t L = 10;
  static constexpr int32_t MINUS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t SL = 15;
  static constexpr int32_t SR = 16;
  static constexpr int32_t CAPTURE = 21;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
