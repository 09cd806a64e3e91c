#pragma once
// The death screen opened over the play when the player's health runs out:
// the dead player character alone at the place it stood, a loss sound, then
// looping game-over music. Accept retries the song (a closing animation and a
// fade to black), back leaves for the story or free-play menu.
#include <string>

#include "brindlekit/BkObject.h"
#include "source/shell/MusicBeatSubstate.h"
#include "source/stage/Zovrel.h"

namespace beatwick {

class GameOverSubstate : public MusicBeatSubstate {
 public:
  // The position is the player character's place on the screen.
  GameOverSubstate(double x, double y);

  void construct() override;
  void update(double elapsed) override;
  void beatHit() override {}
  // Starts the retry, once.
  void endBullshit();

  rt::Ref<Zovrel> zov;
  // A 1 x 1 point at the character's middle for the camera to glide to.
  rt::Ref<brindlekit::BkObject> camFollow;
  // "-pixel" on the pixel-art week: chooses its sounds and music.
  std::string stageSuffix;
  bool isEnding = false;

 private:
  void leave();
  void startDeathMusicWhenTheFallEnds();

  double x_;
  double y_;
  std::string character_;
};

}  // namespace beatwick
