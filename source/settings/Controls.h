#pragma once
// The player's actions (seventeen digital actions of the engine's action
// system), bound to keyboard keys from the save's key binds plus fixed keys,
// and to the default buttons of gamepads found at start-up. Screens read the
// player's intentions through the Bool accessors (UP, LEFT_P, ACCEPT, ...);
// each evaluates its action at most once per frame.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/actions/BkActionInput.h"
#include "brindlekit/input/actions/BkActionSet.h"
#include "source/settings/Control.h"

namespace beatwick {

class Controls : public brindlekit::BkActionSet {
 public:
  using Action = brindlekit::BkActionDigital;
  using ActionRef = rt::Ref<Action>;
  using Input = rt::Ref<brindlekit::BkActionInput>;

  // Gamepad input ids the default binding uses.
  struct GamepadButton {
    static constexpr int A = 0;
    static constexpr int B = 1;
    static constexpr int Y = 3;
    static constexpr int START = 7;
    static constexpr int DPAD_UP = 11;
    static constexpr int DPAD_DOWN = 12;
    static constexpr int DPAD_LEFT = 13;
    static constexpr int DPAD_RIGHT = 14;
    static constexpr int LEFT_STICK_DIGITAL_UP = 34;
    static constexpr int LEFT_STICK_DIGITAL_RIGHT = 35;
    static constexpr int LEFT_STICK_DIGITAL_DOWN = 36;
    static constexpr int LEFT_STICK_DIGITAL_LEFT = 37;
    // The name of a button id ("DPAD_UP"), or its number for others.
    static std::string nameOf(int id);
  };

  Controls(const std::string& name, KeyboardScheme scheme = KeyboardScheme::None());
  void construct() override;

  bool UP() { return _up->check(); }
  bool LEFT() { return _left->check(); }
  bool RIGHT() { return _right->check(); }
  bool DOWN() { return _down->check(); }
  bool UP_P() { return _upP->check(); }
  bool LEFT_P() { return _leftP->check(); }
  bool RIGHT_P() { return _rightP->check(); }
  bool DOWN_P() { return _downP->check(); }
  bool UP_R() { return _upR->check(); }
  bool LEFT_R() { return _leftR->check(); }
  bool RIGHT_R() { return _rightR->check(); }
  bool DOWN_R() { return _downR->check(); }
  bool ACCEPT() { return _accept->check(); }
  bool BACK() { return _back->check(); }
  bool PAUSE() { return _pause->check(); }
  bool RESET() { return _reset->check(); }
  bool CHEAT() { return _cheat->check(); }
  // When the press (or the release) that a direction's just-pressed (or
  // just-released) action last showed happened, on the application's clock;
  // NaN when its inputs do not say. Read after the action itself.
  double pressTimeMs(Control direction) const;
  double releaseTimeMs(Control direction) const;

  // Rebuilds every keyboard input from the save's key binds and fixed keys;
  // gamepad inputs stay.
  void loadKeyBinds();
  // Both arguments are labels only: this reloads the key binds.
  void setKeyboardScheme(KeyboardScheme scheme, bool reset = true);
  void addDefaultGamepad(int id);
  void addGamepad(int id, const std::map<Control, std::vector<int>>& buttonMap);
  void addGamepadLiteral(int id, const std::map<Control, std::vector<int>>& buttonMap) { addGamepad(id, buttonMap); }

  void bindKeys(Control control, const std::vector<int>& keys);
  void unbindKeys(Control control, const std::vector<int>& keys);
  void bindButtons(Control control, int id, const std::vector<int>& buttons);
  void unbindButtons(Control control, int id, const std::vector<int>& buttons);
  void replaceBinding(Control control, Device device, std::optional<int> toAdd = std::nullopt,
                      std::optional<int> toRemove = std::nullopt);
  void forEachBound(Control control, const std::function<void(Action&, brindlekit::BkInputState)>& callback);
  ActionRef getActionFromControl(Control control) const;
  std::vector<int> getInputsFor(Control control, Device device, std::vector<int> list = {}) const;

  void copyFrom(Controls& other, std::optional<Device> device = std::nullopt);
  void copyTo(Controls& other, std::optional<Device> device = std::nullopt) { other.copyFrom(*this, device); }
  void mergeKeyboardScheme(KeyboardScheme scheme);
  void removeDevice(Device device);
  void removeKeyboard();
  void removeGamepad(int deviceID = -1);

  // Throws rt::Error for a name that is not one of the seventeen actions.
  bool checkByName(const std::string& name);
  // "[W]" for a key, "(DPAD_UP)" for a gamepad button: the action's first input.
  std::string getDialogueName(const Action& action) const;
  std::string getDialogueNameFromToken(const std::string& token) const;

  void update() override;

  static void init();
  static void addKeys(Action& action, const std::vector<int>& keys, brindlekit::BkInputState trigger);
  static void removeKeys(Action& action, const std::vector<int>& keys);
  static void addButtons(Action& action, const std::vector<int>& buttons, brindlekit::BkInputState trigger, int id);
  static void removeButtons(Action& action, int id, const std::vector<int>& buttons);
  static bool isDevice(const brindlekit::BkActionInput& input, Device device);
  static bool isGamepad(const brindlekit::BkActionInput& input, int deviceID);

  ActionRef _up, _left, _right, _down;
  ActionRef _upP, _leftP, _rightP, _downP;
  ActionRef _upR, _leftR, _rightR, _downR;
  ActionRef _accept, _back, _pause, _reset, _cheat;
  std::map<std::string, ActionRef> byName;
  std::vector<int> gamepadsAdded;
  KeyboardScheme keyboardScheme = KeyboardScheme::None();
};

}  // namespace beatwick
