// Every way out of a replay gives the player's own bot play, scroll speed and
// direction back and ends replay mode, so the next song saves its score.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "source/play/GameOverSubstate.h"
#include "source/play/PauseSubState.h"
#include "source/play/ZabbitPause.h"
#include "source/song/Replay.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

class ReplayWayOutTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<PauseSubState>(x, y);
    };
    PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<GameOverSubstate>(x, y);
    };
    PlayScreens::freeplayMenu = [] { return rt::make<brindlekit::BkState>(); };
  }
  void startReplay() {
    prepareReplay();
    start(makeChart("Wobbet", 100, {{{4000, 0}}}));
    runTo(300);
  }
  void pauseAndChoose(int downs) {
    tap(BkKey::ENTER);
    step();
    for (int i = 0; i < downs; ++i) tap(BkKey::DOWN);
    tap(BkKey::ENTER);
    step();
  }
  // The play switches to the alternative screen when the pause draw falls
  // under its odds; the switch is made here as the play makes it.
  void cancelOnTheAlternativePause() {
    game->_requestedState = rt::make<ZabbitPause>();
    step();
    tap(BkKey::LEFT);  // the cancel button
    tap(BkKey::ENTER);
    step();
  }
  void dieAndLeave() {
    play->health = 0;
    step();
    tap(BkKey::ESCAPE);
    step();
  }
};

TEST_F(ReplayWayOutTest, EveryWayOutGivesThePlayersSettingsBack) {
  struct WayOut {
    const char* name;
    std::function<void()> leave;
  };
  const std::vector<WayOut> ways = {
      {"song end", [&] { play->endSong(); step(); }},
      {"pause menu, exit to menu", [&] { pauseAndChoose(2); }},
      {"alternative pause, cancel", [&] { cancelOnTheAlternativePause(); }},
      {"game over, back", [&] { dieAndLeave(); }},
      {"lost without a game-over screen", [&] {
         PlayScreens::gameOver = nullptr;
         play->health = 0;
         step();
         step();
       }},
  };
  for (const WayOut& way : ways) {
    SCOPED_TRACE(way.name);
    startReplay();
    ASSERT_TRUE(brindlekit::BkG::save->data->get("botplay").asBool()) << "the replay's own settings while it plays";
    ASSERT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 1.5);
    way.leave();
    EXPECT_EQ(dynamic_cast<PlayState*>(game->_state.get()), nullptr) << "play was left";
    EXPECT_FALSE(brindlekit::BkG::save->data->get("botplay").asBool());
    EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 2.4);
    EXPECT_TRUE(brindlekit::BkG::save->data->get("downscroll").asBool());
    EXPECT_FALSE(PlayState::loadRep) << "scores save again";
    EXPECT_FALSE(PlayState::playerOwnSettings.has_value());
    PlayScreens::gameOver = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<GameOverSubstate>(x, y);
    };
  }
}

}  // namespace
}  // namespace beatwick::test
