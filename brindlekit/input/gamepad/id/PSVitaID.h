#pragma once
// The raw ids of PlayStation Vita handhelds.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class PSVitaID : public rt::Object {
 public:
  PSVitaID() = delete;

  static constexpr int32_t X = 6;
  static constexpr int32_t CIRCLE = 7;
  static constexpr int32_t SQUARE = 8;
  static constexpr int32_t TRIANGLE = 9;
  static constexpr int32_t SELECT = 10;
  static constexpr int32_t START = 12;
  static constexpr int32_t L = 15;
  static constexpr int32_t R = 16;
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
