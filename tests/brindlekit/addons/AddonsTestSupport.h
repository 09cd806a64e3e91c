#pragma once
// A game on a headless stage at 100 steps per second, driven one 10 ms step
// per frame by a fake clock, for the state add-on tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "display/Stage.h"
#include "host/LocalStore.h"

namespace brindlekit::addons_test {

class GameTest : public ::testing::Test {
 protected:
  static constexpr int32_t kStepMs = 10;

  int32_t now = 1000;
  rt::Ref<display::Stage> stage = rt::make<display::Stage>(1280, 720, 100);
  rt::Ref<BkGame> game;

  void SetUp() override {
    host::LocalStore::setRoot((std::filesystem::temp_directory_path() / "beatwick-addons-tests").string());
    BkG::initStatics();
    BkTransitionableState::resetStatics();
  }
  void TearDown() override {
    BkTransitionableState::resetStatics();
    if (game && game->_state) game->_state->destroy();
    stage->removeChildren();
    game = nullptr;
    BkG::shutdown();
    BkPoint::get_pool().clear();
    BkRect::get_pool().clear();
    host::LocalStore::setRoot("");
  }
  // Starts the game on the given first state.
  void start(std::function<rt::Ref<BkState>()> first) {
    game = rt::make<BkGame>(1280, 720, std::move(first), 1.0, 100, 100, true);
    game->getTimer = [this] { return now; };
    stage->addChild(game);
  }
  // One engine step.
  void step() {
    now += kStepMs;
    stage->broadcastEnterFrame();
  }
  BkState* current() const { return game->_state.get(); }
};

// Without a game: the registry at the game's 1280 x 720 size with the timer
// and tween managers, which the tests update by hand.
class EngineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::plugins = rt::make<PluginFrontEnd>();
  }
};

}  // namespace brindlekit::addons_test
