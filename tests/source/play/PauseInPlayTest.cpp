// The pause menu over a real play: pausing opens it, "Resume" gives the song
// back where it stood, "Restart Song" makes a new play through the state
// reset, and the alternative pause screen's buttons.
#include <gtest/gtest.h>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "source/menus/MainMenuState.h"
#include "source/play/PauseSubState.h"
#include "source/play/ZabbitPause.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

// Drives a running play through its real pause menu. The factory set here makes pausing open a
// PauseSubState, which pauseMenu() then finds as the play's substate. The later tests need no
// running play: they make ZabbitPause the game's state and check where its two choices lead.
class PauseInPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
      return rt::make<PauseSubState>(x, y);
    };
  }
  // Null when no substate is open or it is of another type. The pointer is borrowed from the play,
  // so it is good only while the menu stays open.
  PauseSubState* pauseMenu() const { return dynamic_cast<PauseSubState*>(play->subState.get()); }
  void pause() {
    tap(BkKey::ENTER);
    step();
  }
};

TEST_F(PauseInPlayTest, ResumeGivesTheSongBackWhereItStood) {
  start(makeChart("Wobbet", 100, {{{2000, 0}}}));
  runTo(300);
  pause();
  ASSERT_NE(pauseMenu(), nullptr);
  EXPECT_TRUE(play->paused);
  // Read after the pause has taken hold, so the 20 steps below must leave it exactly equal, not
  // merely close.
  const double clock = Conductor::songPosition;
  steps(20);
  EXPECT_EQ(Conductor::songPosition, clock);
  tap(BkKey::ENTER);  // "Resume"
  step();
  EXPECT_EQ(play->subState, nullptr);
  EXPECT_FALSE(play->paused);
  EXPECT_FALSE(switched);
  const double resumed = Conductor::songPosition;
  steps(5);
  EXPECT_GT(Conductor::songPosition, resumed) << "the clock runs again";
}

TEST_F(PauseInPlayTest, RestartMakesANewPlayOfTheSameSong) {
  start(makeChart("Wobbet", 100, {{{2000, 0}}}));
  runTo(300);
  pause();
  ASSERT_NE(pauseMenu(), nullptr);
  // Used only to compare addresses. The fixture's reference keeps the old play alive, so the new
  // one cannot be given the same address.
  PlayState* old = play.get();
  // The menu opens on "Resume", so one step down reaches "Restart Song".
  tap(BkKey::DOWN);
  tap(BkKey::ENTER);  // "Restart Song"
  steps(2);
  ASSERT_NE(PlayState::instance, nullptr);
  EXPECT_NE(PlayState::instance, old);
  EXPECT_EQ(PlayState::SONG->song, "Wobbet");
  EXPECT_FALSE(PlayState::instance->paused);
}

class ZabbitPauseTest : public PlayTest {};

// Frame 1 is the selected look of a button and frame 0 the unselected one. The button must already
// have a current animation.
int shownFrame(brindlekit::BkSprite& button) { return button.animation->get_curAnim()->get_curFrame(); }

TEST_F(ZabbitPauseTest, ReplayIsSelectedFirstAndTheArrowsToggleOnce) {
  auto screen = rt::make<ZabbitPause>();
  // The switch happens during the next step, so the screen's fields are checked only after it.
  game->_requestedState = screen;
  step();
  ASSERT_TRUE(screen->replaySelect);
  EXPECT_EQ(shownFrame(*screen->replayButton), 1);
  EXPECT_EQ(shownFrame(*screen->cancelButton), 0);
  // Both keys go down before a single step. Two toggles would bring replaySelect back to true, so
  // false shows that just one happened.
  press(BkKey::LEFT);
  press(BkKey::RIGHT);
  step();
  release(BkKey::LEFT);
  release(BkKey::RIGHT);
  EXPECT_FALSE(screen->replaySelect) << "both arrows in one step toggle once";
  EXPECT_EQ(shownFrame(*screen->replayButton), 0);
  EXPECT_EQ(shownFrame(*screen->cancelButton), 1);
  tap(BkKey::RIGHT);
  EXPECT_TRUE(screen->replaySelect);

  // No play was started in this test, so the song is set before replay creates a PlayState.
  PlayState::SONG = makeChart("Wobbet", 100, {{{2000, 0}}});
  tap(BkKey::ENTER);  // replay
  step();
  EXPECT_NE(dynamic_cast<PlayState*>(game->_state.get()), nullptr);
}

TEST_F(ZabbitPauseTest, CancelLeavesPlay) {
  auto screen = rt::make<ZabbitPause>();
  game->_requestedState = screen;
  step();
  // Replay is selected at first, so one arrow press moves to cancel.
  tap(BkKey::LEFT);
  tap(BkKey::ENTER);  // cancel
  step();
  EXPECT_NE(dynamic_cast<MainMenuState*>(game->_state.get()), nullptr);
}

}  // namespace
}  // namespace beatwick::test
