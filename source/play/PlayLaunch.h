#pragma once
// The road from a menu into play: the menus hand the chosen chart and story
// settings over here, and ask for the switch to the play session through
// the loading gate. The choice goes into the play session's statics (and is
// kept in `current`).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkState.h"
#include "source/song/Song.h"

namespace beatwick {

struct PlayChoice {
  rt::Ref<Song> song;
  bool isStoryMode = false;
  std::vector<std::string> storyPlaylist;
  int32_t storyDifficulty = 1;
  int32_t storyWeek = 0;
  int32_t campaignScore = 0;
};

class PlayLaunch {
 public:
  PlayLaunch() = delete;

  // The last choice handed over.
  static PlayChoice current;
  // Makes the play session (a new PlayState).
  static std::function<rt::Ref<brindlekit::BkState>()> playScreen;

  static void choose(const PlayChoice& choice);
  // Switches to a new play session through the loading gate (which sets the
  // week's asset level and stops the music when asked).
  static void switchToPlay(bool stopMusic);
};

}  // namespace beatwick
