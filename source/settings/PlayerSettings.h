#pragma once
// Per player, the action set every screen reads input through. The first
// player exists from start-up; a second one only with two active gamepads.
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

  // Creates the first player once and binds gamepad slot 0 to it when the
  // engine's gamepad manager has a pad connected, and a second player with
  // slot 1 when it has two. Bindings follow the slot, so a pad that takes
  // the slot later works too; a slot that is free while a pad sits in
  // another one (the first of two pads unplugged) is bound all the same
  // rather than ending the game. Each slot is bound once, however often the
  // title screen runs this.
  static void init();
  static void reset();
  void setKeyboardScheme(KeyboardScheme scheme);

 private:
  static void bindDefaultGamepad(Controls& controls, int id);
};

}  // namespace beatwick
