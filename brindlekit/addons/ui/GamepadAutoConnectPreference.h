#pragma once
// Which gamepad the UI cursor attaches to by itself: none, the first with
// any input, the one last used, or the one with a given id.
#include <cstdint>

namespace brindlekit {

struct GamepadAutoConnectPreference {
  enum class Kind : int32_t { Never = 0, FirstActive = 1, LastActive = 2, GamepadID = 3 };

  static GamepadAutoConnectPreference never() { return {Kind::Never, 0}; }
  static GamepadAutoConnectPreference firstActive() { return {Kind::FirstActive, 0}; }
  static GamepadAutoConnectPreference lastActive() { return {Kind::LastActive, 0}; }
  static GamepadAutoConnectPreference gamepadID(int32_t id) { return {Kind::GamepadID, id}; }

  Kind kind = Kind::FirstActive;
  int32_t id = 0;
};

}  // namespace brindlekit
