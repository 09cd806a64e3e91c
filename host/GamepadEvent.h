#pragma once
// Game-controller input through the platform's standard controller mapping.
// `id` is stable for the life of one connection. Buttons and axes use
// GamepadButton and GamepadAxis; axis values lie in -1..1 (triggers 0..1).
#include <cstdint>
#include <limits>
#include <string>

namespace host {

enum class GamepadButton : int32_t {
  A = 0, B, X, Y, BACK, GUIDE, START, LEFT_STICK, RIGHT_STICK,
  LEFT_SHOULDER, RIGHT_SHOULDER, DPAD_UP, DPAD_DOWN, DPAD_LEFT, DPAD_RIGHT,
};

enum class GamepadAxis : int32_t {
  LEFT_X = 0, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT,
};

struct GamepadEvent {
  int32_t id = 0;
  GamepadButton button = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LEFT_X;
  double value = 0;
  // When a button went down or up, on the application's clock; NaN otherwise.
  double timeMs = std::numeric_limits<double>::quiet_NaN();
  // Set on connection: the controller's name and its mapping GUID.
  std::string name;
  std::string guid;
};

}  // namespace host
