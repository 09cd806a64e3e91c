#pragma once
// Runs the menus on a real game object on a headless stage: the letter atlas
// and any text files are registered, the engine steps at its fixed 1/120 s,
// and keys are tapped through the engine's keyboard. Every static the menus
// share is put back afterwards.
#include <algorithm>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "tests/source/menus/AlphabetFixture.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/util/BkSave.h"
#include "display/Stage.h"
#include "runtime/TraceFunction.h"
#include "source/song/Conductor.h"
#include "source/online/DiscordClient.h"
#include "source/song/Highscore.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PlayLaunch.h"
#include "source/settings/PlayerSettings.h"
#include "source/menus/StoryMenuState.h"
#include "source/menus/TitleState.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {

class MenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    playScreen = PlayLaunch::playScreen;
    resetMenuStatics();
    Conductor::initStatics();
    Highscore::initStatics();
    TitleState::versionAddress = [] { return std::string(); };
    // Only the main thread's lines are kept: the presence thread writes its own.
    rt::setTraceFunction([this, main = std::this_thread::get_id()](std::string_view file, int line,
                                                                   std::string_view message) {
      if (std::this_thread::get_id() == main) {
        traces.emplace_back(message);
      } else {
        rt::standardTraceFunction()(file, line, message);
      }
    });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    stopGame();
    DiscordClient::stop();
    PlayerSettings::reset();
    resetMenuStatics();
    PlayLaunch::playScreen = playScreen;
    Conductor::initStatics();
    GameTest::TearDown();
  }
  static void resetMenuStatics() {
    TitleState::resetStatics();
    MainMenuState::resetStatics();
    StoryMenuState::resetStatics();
    brindlekit::BkTransitionableState::resetStatics();
    PlayLaunch::current = PlayChoice{};
  }

  // Registers the assets, starts the game on an empty screen and switches
  // to `screen` (created in the next step). A game already running is kept
  // (the controls count its steps), and the screen is switched to on it.
  void start(const rt::Ref<brindlekit::BkState>& screen, const std::vector<TextFile>& texts = {}) {
    if (!game) {
      stage = rt::make<display::Stage>(1280, 720, 120);
      game = rt::make<brindlekit::BkGame>(1280, 720, [] { return rt::make<brindlekit::BkState>(); }, 1.0, 120, 120,
                                          true);
      stage->addChild(game);
    }
    // The game's start resets the graphics cache, so the pictures go in after it.
    registerAlphabetAtlas(files.path().string(), texts);
    if (beforeCreate) beforeCreate();
    // What the title screen does on the way in: the game's save with the
    // test's settings in it, the settings pass and the players.
    brindlekit::BkG::save->bind(TitleState::SAVE_NAME, std::string(TitleState::SAVE_PATH));
    for (const auto& [key, value] : settings) brindlekit::BkG::save->data->set(key, value);
    VestoEngineData::initSave();
    PlayerSettings::init();
    brindlekit::BkG::switchState(screen);
    step();
    // A screen with an out-transition lets go after it.
    for (int i = 0; i < 240 && current() != screen.get(); ++i) step();
  }
  // The game goes before its stage.
  void stopGame() {
    if (game && game->_state) game->_state->destroy();
    if (stage) stage->removeChildren();
    game = nullptr;
    stage = nullptr;
  }
  void step(int count = 1) {
    for (int i = 0; i < count; ++i) game->step();
  }
  void seconds(double time) { step(static_cast<int>(time * 120 + 0.5)); }
  // Presses a key for one step and lets it go.
  void tap(int32_t keyCode) {
    brindlekit::BkG::keys->getKey(keyCode)->press();
    step();
    brindlekit::BkG::keys->getKey(keyCode)->release();
    step();
  }
  brindlekit::BkState* current() const { return game->_state.get(); }
  brindlekit::BkState* requested() const { return game->_requestedState.get(); }

  // How many diagnostic lines contain `part`.
  int tracedCount(const std::string& part) const {
    return static_cast<int>(std::count_if(traces.begin(), traces.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    }));
  }

  // The play session's factory, given back after the test.
  std::function<rt::Ref<brindlekit::BkState>()> playScreen;
  // Runs once the assets are registered, before the screen is switched to.
  std::function<void()> beforeCreate;
  // Every diagnostic line of the test, in order.
  std::vector<std::string> traces;
  // Settings written into the save before the screen is created.
  std::vector<std::pair<std::string, rt::Dynamic>> settings;
  ScratchDir files;
  rt::Ref<display::Stage> stage;
  rt::Ref<brindlekit::BkGame> game;
};

}  // namespace beatwick::test
