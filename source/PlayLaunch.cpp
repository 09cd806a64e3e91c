/*
 * Keeps the current play choice and opens the play screen through LoadingState; playScreen must be
 * set beforehand, or the switch only traces and returns.
 */
#include "source/PlayLaunch.h"

#include "runtime/Trace.h"
#include "source/LoadingState.h"

namespace beatwick {

PlayChoice PlayLaunch::current;
std::function<rt::Ref<brindlekit::BkState>()> PlayLaunch::playScreen;

void PlayLaunch::choose(const PlayChoice& choice) { current = choice; }

void PlayLaunch::switchToPlay(bool stopMusic) {
  if (!playScreen) {
    RT_TRACE("There is no play session to switch to");
    return;
  }
  LoadingState::loadAndSwitchState(playScreen(), stopMusic, current.storyWeek);
}

}  // namespace beatwick
