/*
 * Starts a practice play by filling PlayState's static fields and switching to a new PlayState.
 */
#include "source/options/entries/OffsetMenu.h"

#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/play/PlayState.h"
#include "source/shell/LoadingState.h"
#include "source/song/Highscore.h"
#include "source/song/Song.h"

namespace beatwick {

bool OffsetMenu::press() {
  RT_TRACE("switch");
  rt::Ref<Song> chart;
  try {
    // The chart is read before any PlayState field changes, so a failed read leaves the previous
    // song and mode as they were. Both outcomes return false.
    chart = Song::loadFromJson(Highscore::formatSong("Wobbet", 1), "Wobbet");
  } catch (const rt::Error& error) {
    RT_TRACE("No practice play: " + error.message());
    return false;
  }
  PlayState::SONG = chart;
  PlayState::isStoryMode = false;
  PlayState::storyDifficulty = 0;
  PlayState::storyWeek = 0;
  PlayState::offsetTesting = true;
  RT_TRACE("CUR WEEK" + std::to_string(PlayState::storyWeek));
  LoadingState::loadAndSwitchState(rt::make<PlayState>(), false, PlayState::storyWeek);
  return false;
}

}  // namespace beatwick
