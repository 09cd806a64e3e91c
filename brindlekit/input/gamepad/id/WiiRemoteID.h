#pragma once
// The raw ids of the Wii Remote alone, with a nunchuk or with a classic
// controller: one number space, read by the attachment.
// Buttons and axes share one number space; a stick is its two axes and the
// ids the gamepad presses for its four directions.
#include <cstdint>

#include "brindlekit/input/gamepad/BkGamepadAnalogStick.h"

namespace brindlekit {

// An object type only so that its sticks can be reached by name; it has no instances.
class WiiRemoteID : public rt::Object {
 public:
  WiiRemoteID() = delete;

  static constexpr int32_t REMOTE_ONE = 9;
  static constexpr int32_t REMOTE_TWO = 10;
  static constexpr int32_t REMOTE_A = 11;
  static constexpr int32_t REMOTE_B = 12;
  static constexpr int32_t REMOTE_PLUS = 13;
  static constexpr int32_t REMOTE_MINUS = 14;
  static constexpr int32_t REMOTE_HOME = 15;
  static constexpr int32_t NUNCHUK_A = 9;
  static constexpr int32_t NUNCHUK_B = 10;
  static constexpr int32_t NUNCHUK_C = 11;
  static constexpr int32_t NUNCHUK_Z = 12;
  static constexpr int32_t NUNCHUK_ONE = 13;
  static constexpr int32_t NUNCHUK_TWO = 14;
  static constexpr int32_t NUNCHUK_PLUS = 15;
  static constexpr int32_t NUNCHUK_MINUS = 16;
  static constexpr int32_t NUNCHUK_HOME = 17;
  static constexpr int32_t NUNCHUK_DPAD_UP = 5;
  static constexpr int32_t NUNCHUK_DPAD_DOWN = 6;
  static constexpr int32_t NUNCHUK_DPAD_LEFT = 7;
  static constexpr int32_t NUNCHUK_DPAD_RIGHT = 8;
  static constexpr int32_t CLASSIC_A = 9;
  static constexpr int32_t CLASSIC_B = 10;
  static constexpr int32_t CLASSIC_Y = 11;
  static constexpr int32_t CLASSIC_X = 12;
  static constexpr int32_t CLASSIC_L = 13;
  static constexpr int32_t CLASSIC_R = 14;
  static constexpr int32_t CLASSIC_ZL = 15;
  static constexpr int32_t CLASSIC_ZR = 16;
  static constexpr int32_t CLASSIC_START = 17;
  static constexpr int32_t CLASSIC_SELECT = 18;
  static constexpr int32_t CLASSIC_HOME = 19;
  static constexpr int32_t CLASSIC_ONE = 20;
  static constexpr int32_t CLASSIC_TWO = 21;
  static constexpr int32_t CLASSIC_DPAD_UP = 5;
  static constexpr int32_t CLASSIC_DPAD_DOWN = 6;
  static constexpr int32_t CLASSIC_DPAD_LEFT = 7;
  static constexpr int32_t CLASSIC_DPAD_RIGHT = 8;
  static constexpr int32_t REMOTE_TILT_PITCH = 2;
  static constexpr int32_t REMOTE_TILT_ROLL = 3;
  static constexpr int32_t NUNCHUK_TILT_PITCH = 3;
  static constexpr int32_t NUNCHUK_TILT_ROLL = 2;
  static constexpr int32_t REMOTE_NULL_AXIS = 4;
  static constexpr int32_t NUNCHUK_NULL_AXIS = 4;
  static constexpr int32_t LEFT_TRIGGER_FAKE = 4;
  static constexpr int32_t RIGHT_TRIGGER_FAKE = 5;
  static constexpr int32_t REMOTE_DPAD_UP = 22;
  static constexpr int32_t REMOTE_DPAD_DOWN = 23;
  static constexpr int32_t REMOTE_DPAD_LEFT = 24;
  static constexpr int32_t REMOTE_DPAD_RIGHT = 25;
  static constexpr int32_t REMOTE_DPAD_X = 26;
  static constexpr int32_t REMOTE_DPAD_Y = 27;

  static rt::Ref<BkGamepadAnalogStick> REMOTE_DPAD;
  static rt::Ref<BkGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<BkGamepadAnalogStick> RIGHT_ANALOG_STICK;

  // Builds the sticks; called once at start-up.
  static void initStatics();
};

}  // namespace brindlekit
