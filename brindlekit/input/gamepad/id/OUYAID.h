#pragma once
// The raw ids of OUYA controllers, where the platform's controller layer reports
// them (it has no back or start button).
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class OUYAID : public rt::Object {
 public:
  OUYAID() = delete;

  static constexpr int32_t O = 6;
  static constexpr int32_t U = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t A = 7;
  static constexpr int32_t LB = 15;
  static constexpr int32_t RB = 16;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t HOME = 11;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_UP = 17;

  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<BkGamepadAnalogStick> RIGHT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
