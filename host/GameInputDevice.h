#pragma once
// One game-input device as the platform lists it: a name, an `enabled` flag
// and its controls, each a floating-point value the platform keeps up to
// date. Game controllers report their sticks and triggers first (controls
// 0 to 5: left x, left y, right x, right y, left trigger, right trigger;
// sticks -1..1 with y growing downwards, triggers 0..1), then their buttons
// from 6 on in the order A, B, X, Y, back, guide, start, left stick click,
// right stick click, left shoulder, right shoulder, d-pad up, down, left,
// right (a button is 0 or 1). The numbers above them are left free for the
// engine's stick directions. Other joysticks report their axes, then their
// buttons, then four controls per hat (up, down, left, right).
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace host {

struct GameInputControl {
  double value = 0;
  // When the platform saw the value change, on the application's clock
  // (`Application::timeMs`, the moment it sampled the device after taking
  // its events off the queue); NaN when not known.
  double changedAtMs = std::numeric_limits<double>::quiet_NaN();
  // How often the value went past halfway from rest (a button's 0 to 1;
  // counting on, wrapping), and when it last did: a button pressed and let go between two reads shows
  // only here.
  uint32_t presses = 0;
  double pressedAtMs = std::numeric_limits<double>::quiet_NaN();
};

class GameInputDevice : public rt::Object {
 public:
  // The layout of a game controller: six axes, then fifteen buttons.
  static constexpr int32_t kControllerAxes = 6;
  static constexpr int32_t kControllerButtons = 15;

  GameInputDevice(std::string name, int32_t numControls);

  bool enabled = false;
  const std::string& name() const { return name_; }

  virtual int32_t numControls() const { return static_cast<int32_t>(controls_.size()); }
  // Null outside 0 .. numControls() - 1.
  virtual GameInputControl* getControlAt(int32_t index);
  // What the platform writes, stamped now on the application's clock (or at
  // `atMs`); an index outside the controls is ignored.
  void setValue(int32_t index, double value);
  void setValue(int32_t index, double value, double atMs);

 protected:
  // Writes a control's value; a change takes the time `atMs`.
  void store(size_t index, double value, double atMs);
  // The application's time now; NaN without an application.
  static double nowMs();

  std::string name_;
  std::vector<GameInputControl> controls_;
};

}  // namespace host
