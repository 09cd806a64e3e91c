#pragma once
// What the player can ask for, whatever key or button is bound to it.
#include <optional>
#include <string>

namespace beatwick {

enum class Control { UP, LEFT, RIGHT, DOWN, RESET, ACCEPT, BACK, PAUSE, CHEAT };

// The control's name ("UP"), and the control of a name (exact, upper case).
const char* nameOf(Control control);
std::optional<Control> controlFromName(const std::string& name);

// The device a binding belongs to: the keyboard, or one gamepad by id.
struct Device {
  enum class Kind { Keys, Gamepad };
  Kind kind = Kind::Keys;
  int id = 0;

  static Device Keys() { return {Kind::Keys, 0}; }
  static Device Gamepad(int id) { return {Kind::Gamepad, id}; }
};

// A label for the keyboard layout; no scheme carries keys of its own.
struct KeyboardScheme {
  enum class Kind { Solo, Duo, None, Custom };
  Kind kind = Kind::None;
  bool first = false;

  static KeyboardScheme Solo() { return {Kind::Solo, false}; }
  static KeyboardScheme Duo(bool first) { return {Kind::Duo, first}; }
  static KeyboardScheme None() { return {Kind::None, false}; }
  static KeyboardScheme Custom() { return {Kind::Custom, false}; }
  bool operator==(const KeyboardScheme&) const = default;
};

}  // namespace beatwick
