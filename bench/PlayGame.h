#pragma once
// A game stepped by hand, as the play benchmarks drive it on the engine a
// PlayEngineScope set up: the save bound under its own name with the
// engine's data and the settings as play finds them after the menus (values
// given here are saved before the settings are read), an empty screen until
// start() switches to a play of a song, and frames of one 1/120 s step and
// one draw each.
#include <string>
#include <utility>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Dynamic.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"

namespace bench {

class PlayGame {
 public:
  static constexpr double kStepMs = 1000.0 / 120;

  explicit PlayGame(const std::string& saveName, const std::vector<std::pair<std::string, rt::Dynamic>>& saved = {}) {
    brindlekit::BkG::save->bind(saveName);
    beatwick::VestoEngineData::initSave();
    for (const auto& [key, value] : saved) brindlekit::BkG::save->data->set(key, value);
    beatwick::Conductor::recalculateTimings();
    beatwick::PlayerSettings::reset();
    beatwick::PlayerSettings::init();
    game_ = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    game_->_state = rt::make<brindlekit::BkState>();
  }
  ~PlayGame() {
    if (game_->_state) game_->_state->destroy();
    if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
    game_ = nullptr;
  }
  PlayGame(const PlayGame&) = delete;
  PlayGame& operator=(const PlayGame&) = delete;

  // Switches to a new play of `song` and runs its first frame.
  void start(const rt::Ref<beatwick::Song>& song) {
    beatwick::PlayState::SONG = song;
    game_->_requestedState = rt::make<beatwick::PlayState>();
    frame();
  }
  // One engine step of 1/120 s and one draw.
  void frame() {
    game_->_elapsedMS = kStepMs;
    game_->ticks += 8;
    game_->step();
    game_->draw();
  }
  bool playing() const {
    return beatwick::PlayState::instance && game_->_state.get() == beatwick::PlayState::instance;
  }
  brindlekit::BkGame& game() { return *game_; }

 private:
  rt::Ref<brindlekit::BkGame> game_;
};

}  // namespace bench
