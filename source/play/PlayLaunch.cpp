#include "source/play/PlayLaunch.h"

#include "brindlekit/system/BkPreparedImages.h"
#include "runtime/Trace.h"
#include "source/play/PlayState.h"
#include "source/shell/LoadingState.h"

namespace beatwick {

PlayChoice PlayLaunch::current;
std::function<rt::Ref<brindlekit::BkState>()> PlayLaunch::playScreen = [] { return rt::make<PlayState>(); };

void PlayLaunch::choose(const PlayChoice& choice) {
  current = choice;
  // The play session reads what to play from its statics.
  PlayState::SONG = choice.song;
  PlayState::isStoryMode = choice.isStoryMode;
  PlayState::storyPlaylist = choice.storyPlaylist;
  PlayState::storyDifficulty = choice.storyDifficulty;
  PlayState::storyWeek = choice.storyWeek;
  if (choice.isStoryMode) PlayState::campaignScore = choice.campaignScore;
  PlayState::loadRep = false;
  // Read while the menu confirms and fades out.
  if (choice.song) PlayState::prepareTracks(*choice.song);
}

void PlayLaunch::switchToPlay(bool stopMusic) {
  if (!playScreen) {
    RT_TRACE("There is no play session to switch to");
    return;
  }
  LoadingState::loadAndSwitchState(playScreen(), stopMusic, current.storyWeek);
  // The pictures are read while this screen fades out (the level, which
  // picks their libraries, is set by now).
  if (PlayState::SONG) brindlekit::BkPreparedImages::prepare(PlayState::artOf(*PlayState::SONG));
}

}  // namespace beatwick
