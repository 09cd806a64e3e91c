#pragma once
// The rare alternative pause screen: its own art, a dancing figure and two
// buttons, replay (selected first) and cancel. Left or right toggles the
// selection; accept replays the song or leaves for the main menu.
#include "brindlekit/BkSprite.h"
#include "source/shell/MusicBeatState.h"

namespace beatwick {

class ZabbitPause : public MusicBeatState {
 public:
  ZabbitPause();

  void create() override;
  void update(double elapsed) override;
  void changeThing();

  rt::Ref<brindlekit::BkSprite> replayButton;
  rt::Ref<brindlekit::BkSprite> cancelButton;
  bool replaySelect = false;

 private:
  rt::Ref<brindlekit::BkSprite> button(double x, double y, const char* bluePrefix, const char* yellowPrefix);
};

}  // namespace beatwick
