#pragma once
// The panel that slides in at the top of the window when the volume or the
// mute flag changes: "VOLUME" and ten bars, as many lit as the volume has
// tenths. It stays for a second, slides up out of view and then saves the
// volume and mute flag, so the next start reads them back.
#include <cstdint>
#include <vector>

#include "display/Bitmap.h"
#include "display/Sprite.h"

namespace brindlekit {

class BkSoundTray : public display::Sprite {
 public:
  static constexpr const char* BEEP_ASSET = "brindlekit/sounds/beep.ogg";

  BkSoundTray();

  bool active = false;
  double _timer = 0;
  std::vector<rt::Ref<display::Bitmap>> _bars;
  int32_t _width = 80;
  double _defaultScale = 2.0;

  // Shows the current volume at once; beeps unless silent.
  void show(bool silent = false);
  // Counts the display second down, then slides the tray up by ms.
  void update(double ms);
  // Centres the tray on the stage, whatever the game object's offset.
  void screenCenter();

  // Until the game object creates and drives its own tray, the sound front
  // end makes one on the game and it follows the game's frames itself:
  // counted in the frame's milliseconds, also while the game is paused on
  // focus loss, and centred again whenever it shows.
  void followGameFrames();

  // Height of the tray and its children on screen.
  double displayHeight() const;
  int32_t litBars() const;

 private:
  void savePreferences();

  bool _followsGame = false;
};

}  // namespace brindlekit
