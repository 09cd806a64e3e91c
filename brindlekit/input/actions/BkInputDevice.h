#pragma once
// The kinds of device an action input reads or a set is activated for.
// ALL and NONE name groups (the mouse, the keyboard and the gamepads).
#include <cstdint>
#include <string>

namespace brindlekit {

enum class BkInputDevice : int32_t {
  UNKNOWN = 0,
  MOUSE = 1,
  MOUSE_WHEEL = 2,
  KEYBOARD = 3,
  GAMEPAD = 4,
  STEAM_CONTROLLER = 5,
  IBKINPUT_OBJECT = 6,
  OTHER = 7,
  ALL = 8,
  NONE = 9,
};

// The value's name ("GAMEPAD").
std::string nameOf(BkInputDevice device);

}  // namespace brindlekit
