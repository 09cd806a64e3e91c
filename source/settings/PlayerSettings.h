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

  // Creates the first player once and binds every pad to it: the default
  // buttons on whichever pads are connected at the time of each read, so a
  // pad plugged in later, on any screen, works at once, one pulled out
  // holds nothing down, and with two pads both play. A second player, bound
  // to slot 1, is made when two pads are connected here. Each binding is
  // made once, however often the title screen runs this.
  static void init();
  static void reset();
  void setKeyboardScheme(KeyboardScheme scheme);

 private:
  static void bindDefaultGamepad(Controls& controls, int id);
};

}  // namespace beatwick
