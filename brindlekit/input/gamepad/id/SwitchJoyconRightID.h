#pragma once
// The raw ids of the right Joy-Con held on its own; its one stick is called the left one.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class SwitchJoyconRightID : public rt::Object {
 public:
  SwitchJoyconRightID() = delete;

  static constexpr int32_t ZR = 5;
  static constexpr int32_t A = 6;
  static constexpr int32_t X = 7;
  static constexpr int32_t B = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t R = 10;
  static constexpr int32_t HOME = 11;
  static constexpr int32_t PLUS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t SL = 15;
  static constexpr int32_t SR = 16;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
