#pragma once
// Per player, the action set every screen reads input through. The first
// player exists from start-up; a second one only with two active gamepads.
#include <functional>

#include "brindlekit/util/BkSignal1.h"
#include "source/settings/Controls.h"

namespace beatwick {

class PlayerSettings : public rt::Object {
 public:
  PlayerSettings(int id, KeyboardScheme scheme);

  int id;
  rt::Ref<Controls> controls;

  static int numPlayers;
  static int numAvatars;
  static rt::Ref<PlayerSettings> player1;
  static rt::Ref<PlayerSettings> player2;
  static rt::Ref<brindlekit::BkSignal1> onAvatarAdd;
  static rt::Ref<brindlekit::BkSignal1> onAvatarRemove;

  // How many gamepads are active, and whether one is registered under an id.
  // The engine has no gamepad manager yet, so by default there are none.
  static std::function<int()> activeGamepads;
  static std::function<bool(int id)> gamepadExists;

  // Creates the first player once, and binds the active gamepads' default
  // buttons (a second player for a second gamepad). Throws rt::Error
  // "Unexpected null gamepad. id:<n>" when a gamepad counted as active is
  // not registered.
  static void init();
  static void reset();
  void setKeyboardScheme(KeyboardScheme scheme);

 private:
  static void requireGamepad(int id);
};

}  // namespace beatwick
