// Touch points in the running game, fed by platform (SDL) finger events:
// the life of a touch, recycling by ID, several fingers, the reset, and the
// swipe a finished touch leaves.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/touch/BkTouchManager.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "tests/brindlekit/input/RunningGameFixture.h"

namespace brindlekit::test {
namespace {

// Keeps the swipes each step saw (they are gone at the end of the step).
class SwipeWatcher : public BkState {
 public:
  std::vector<rt::Ref<BkSwipe>> swipes;
  void update(double elapsed) override {
    swipes.insert(swipes.end(), BkG::swipes.begin(), BkG::swipes.end());
    BkState::update(elapsed);
  }
};

class TouchInGameTest : public RunningGameTest<SwipeWatcher> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    startGame(1000, 500);
    ASSERT_TRUE(BkG::touches);
  }
  // A finger event; positions are fractions of the window, as SDL gives them.
  void finger(uint32_t type, int64_t id, float x, float y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  BkInputState state(BkTouch* touch) { return touch && touch->input ? touch->input->current : -9; }

};

TEST_F(TouchInGameTest, LifeOfATouchAndItsSwipe) {
  BkTouchManager& touches = *BkG::touches;
  finger(SDL_FINGERDOWN, 5, 0.1f, 0.2f);  // (100, 100)
  frame();
  BkTouch* touch = touches.getByID(5);
  ASSERT_TRUE(touch);
  EXPECT_EQ(state(touch), BkInputStates::JUST_PRESSED);
  EXPECT_EQ(touch->screenX, 100);
  EXPECT_EQ(touch->screenY, 100);
  finger(SDL_FINGERMOTION, 5, 0.1f, 0.4f);  // moves down to (100, 200)
  frame();
  EXPECT_EQ(state(touch), BkInputStates::PRESSED);
  EXPECT_EQ(touch->y, 200);
  finger(SDL_FINGERUP, 5, 0.9f, 0.9f);  // the end event does not move the touch
  frame();
  EXPECT_EQ(state(touches.getByID(5)), BkInputStates::JUST_RELEASED);
  frame();
  EXPECT_EQ(state(touches.getByID(5)), BkInputStates::RELEASED);
  frame();
  EXPECT_EQ(touches.getByID(5), nullptr);
  EXPECT_EQ(touches.getFirst(), nullptr);

  ASSERT_EQ(watcher->swipes.size(), 1u);
  const BkSwipe& swipe = *watcher->swipes[0];
  EXPECT_EQ(swipe.ID, 5);
  EXPECT_DOUBLE_EQ(swipe.get_distance(), 100);
  EXPECT_DOUBLE_EQ(swipe.get_angle(), 180);  // downwards
  EXPECT_DOUBLE_EQ(swipe.get_duration(), 0.034);

  // The next new finger reuses the same object.
  finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  frame();
  EXPECT_EQ(touches.getByID(9), touch);
}

TEST_F(TouchInGameTest, SeveralFingersInOneFrameAndTheReset) {
  BkTouchManager& touches = *BkG::touches;
  finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
  finger(SDL_FINGERDOWN, 7, 0.2f, 0.2f);
  frame();
  ASSERT_EQ(touches.list.size(), 2u);
  EXPECT_EQ(touches.getFirst()->get_touchPointID(), 5);
  std::vector<BkTouch*> started = {nullptr, nullptr, nullptr};
  touches.justStarted(&started);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1], touches.getByID(7));

  // Begin and end of a new finger between two steps: only the release is seen.
  finger(SDL_FINGERDOWN, 8, 0.3f, 0.3f);
  finger(SDL_FINGERUP, 8, 0.3f, 0.3f);
  frame();
  EXPECT_EQ(state(touches.getByID(8)), BkInputStates::JUST_RELEASED);
  EXPECT_EQ(touches.justReleased().size(), 1u);

  // A reset releases every touch with no just-released step and no swipe.
  const size_t swipesBefore = watcher->swipes.size();
  touches.reset();
  EXPECT_EQ(touches.getFirst(), nullptr);
  frame();
  EXPECT_EQ(watcher->swipes.size(), swipesBefore);
  // End and move events of touches that are not active are ignored.
  finger(SDL_FINGERUP, 5, 0.1f, 0.1f);
  finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f);
  frame();
  EXPECT_EQ(touches.list.size(), 0u);
}

}  // namespace
}  // namespace brindlekit::test
