// Animations fed time at a fixed step: which frame shows when, when the end is
// reported, and how reversed and looping play run from a start frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include "FakeAnimationTarget.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkAnimationRandom.h"
#include "brindlekit/BkG.h"
#include "brindlekit/math/BkRandom.h"

using brindlekit::BkAnimation;
using brindlekit::BkAnimationController;
using brindlekit::BkAnimationRandom;

namespace {

// 8 frames per second is a delay of 0.125 s, and a step of 1/16 s is exact in binary,
// so a frame advances on every second step after the first (a timer equal to the delay
// does not advance).
constexpr double kRate = 8;
constexpr double kStep = 1.0 / 16;

// Runs a controller over a 20-frame sprite and records its callbacks as text. An entry such as
// "3:hit 1/11" means that update 3 put animation "hit" on position 1, which is sprite frame 11.
// Frame changes and ends share one list, so their relative order is checked too.
class Timeline : public testing::Test {
 protected:
  // Callbacks are attached before a test plays anything, so the frame shown by play itself is
  // recorded under step 0.
  void SetUp() override {
    controller = rt::make<BkAnimationController>(&sprite);
    controller->callback = [this](const std::string* name, int32_t frameNumber, int32_t frameIndex) {
      events.push_back(std::to_string(step) + ":" + (name ? *name : "-") + " " + std::to_string(frameNumber) +
                       "/" + std::to_string(frameIndex));
    };
    controller->finishCallback = [this](const std::string& name) {
      events.push_back(std::to_string(step) + ":finished " + name);
    };
  }
  // The random source is static and would outlive the test that replaced it, so it is reset after
  // every test.
  void TearDown() override { BkAnimationRandom::setSource(nullptr); }

  // The counter goes up before the update, so an event carries the number of the update that
  // caused it. It keeps counting over several calls within a test.
  void run(int steps) {
    for (int i = 0; i < steps; ++i) {
      ++step;
      controller->update(kStep);
    }
  }

  // The controller is given the address of this sprite, so the sprite must be declared first:
  // members are destroyed in reverse order and it then outlives the fixture's reference to the
  // controller.
  FakeAnimationTarget sprite{FakeAnimationTarget::numbered("f", 20)};
  rt::Ref<BkAnimationController> controller;
  std::vector<std::string> events;
  int step = 0;
};

}  // namespace

TEST_F(Timeline, OneShotShowsEachFrameForAFullDelayThenFinishesOnce) {
  controller->add("hit", std::vector<int32_t>{10, 11, 12, 13}, kRate, false);
  controller->play("hit");
  // The timer reads 0.0625, 0.125 and 0.1875 on the first three steps and passes the delay on the
  // third, leaving 0.0625, so further advances come every second step. At step 9 no frame is left:
  // the last one is reported again, then the end. Steps 10 to 12 must add nothing.
  run(12);
  EXPECT_EQ(events, (std::vector<std::string>{"0:hit 0/10", "3:hit 1/11", "5:hit 2/12", "7:hit 3/13",
                                              "9:hit 3/13", "9:finished hit"}));
  EXPECT_TRUE(controller->get_finished());
  EXPECT_EQ(sprite.shownIndex, 13);
}

TEST_F(Timeline, ReversedLoopStartsCountingFromTheLastFrame) {
  controller->add("spin", std::vector<int32_t>{5, 6, 7}, kRate, true);
  // Start frame 1 counted from the end of three frames is position 1.
  controller->play("spin", false, true, 1);
  run(8);
  EXPECT_EQ(events, (std::vector<std::string>{"0:spin 1/6", "3:spin 0/5", "5:spin 2/7", "7:spin 1/6"}));
  EXPECT_FALSE(controller->get_finished());
}

TEST_F(Timeline, ForwardLoopFromAStartFrameWrapsToTheFirst) {
  controller->add("walk", std::vector<int32_t>{0, 1, 2, 3}, kRate, true);
  controller->play("walk", false, false, 2);
  run(8);
  EXPECT_EQ(events, (std::vector<std::string>{"0:walk 2/2", "3:walk 3/3", "5:walk 0/0", "7:walk 1/1"}));
}

TEST_F(Timeline, OneShotReversedEndsOnItsFirstFrame) {
  controller->add("rise", std::vector<int32_t>{0, 1, 2}, kRate, false);
  // Without a start frame, reversed play begins at the last position. Its end mirrors the forward
  // case: position 0 is reported a second time just before the finish.
  controller->play("rise", true, true);
  run(8);
  EXPECT_EQ(events, (std::vector<std::string>{"0:rise 2/2", "3:rise 1/1", "5:rise 0/0", "7:rise 0/0",
                                              "7:finished rise"}));
}

TEST_F(Timeline, OneUpdateCatchesUpSeveralFramesAndKeepsTheRest) {
  controller->add("idle", std::vector<int32_t>{0, 1, 2, 3, 4});
  rt::Ref<BkAnimation> idle = controller->getByName("idle");
  idle->set_frameRate(24);
  controller->play("idle");
  // The delay is 1 / 24, about 0.0417 s, so 0.1 s covers two frames and leaves about 0.0167 s in
  // the timer. The three events are the frame from play and both frames passed during the update.
  controller->update(0.1);
  EXPECT_EQ(idle->get_curFrame(), 2);
  EXPECT_NEAR(idle->_frameTimer, 0.1 - 2.0 / 24, 1e-12);
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(Timeline, ZeroOrNegativeRateEndsAtOnceAndReportsItOnce) {
  for (double rate : {0.0, -12.0}) {
    events.clear();
    controller->add("still", std::vector<int32_t>{3, 4}, rate, false);
    controller->play("still", true, false, 1);
    // Play itself shows the start frame and reports the end, so both events carry the step count
    // from before these four updates, hence step - 4. The updates must add nothing, and the
    // counter is not reset between the two rates.
    run(4);
    EXPECT_EQ(events, (std::vector<std::string>{std::to_string(step - 4) + ":still 1/4",
                                                std::to_string(step - 4) + ":finished still"}))
        << rate;
    EXPECT_EQ(controller->get_curAnim()->delay, 0);
  }
}

TEST_F(Timeline, PlayAgainUnforcedContinuesForcedRestartsReversedStartsAtTheEnd) {
  controller->add("walk", std::vector<int32_t>{0, 1, 2, 3, 4}, kRate, true);
  controller->play("walk");
  run(5);
  rt::Ref<BkAnimation> walk = controller->getByName("walk");
  ASSERT_EQ(walk->get_curFrame(), 2);
  const double timer = walk->_frameTimer;
  // An unforced play of the running animation in the same direction leaves both its position and
  // its partly used delay alone.
  controller->play("walk");
  EXPECT_EQ(walk->get_curFrame(), 2);
  EXPECT_EQ(walk->_frameTimer, timer);
  controller->play("walk", true);
  EXPECT_EQ(walk->get_curFrame(), 0);
  EXPECT_EQ(walk->_frameTimer, 0);
  // A change of direction restarts the animation even without force, at position 5 - 1 = 4. A
  // start frame past the end is limited to that same position.
  controller->play("walk", false, true);
  EXPECT_EQ(walk->get_curFrame(), 4);
  controller->play("walk", true, false, 99);
  EXPECT_EQ(walk->get_curFrame(), 4);
  // A start frame of -1 asks the random source. This one returns max - 1, and the resulting 3
  // shows that the maximum passed for five frames is 4.
  BkAnimationRandom::setSource([](int32_t min, int32_t max) { return max - 1; });
  controller->play("walk", true, false, -1);
  EXPECT_EQ(walk->get_curFrame(), 3);
}

TEST_F(Timeline, FinishIsReportedOncePerEnd) {
  controller->add("hit", std::vector<int32_t>{0, 1}, kRate, false);
  controller->play("hit");
  // With two frames the end comes at step 5, so the remaining five updates check that an ended
  // animation stays quiet.
  run(10);
  rt::Ref<BkAnimation> hit = controller->getByName("hit");
  auto finishes = [this] {
    return std::count_if(events.begin(), events.end(),
                         [](const std::string& e) { return e.find("finished") != std::string::npos; });
  };
  EXPECT_EQ(finishes(), 1);
  // Moving or stopping an animation that already ended is not a new end.
  hit->set_curFrame(0);
  hit->finish();
  hit->reset();
  controller->set_finished(true);
  EXPECT_EQ(finishes(), 1);
  // Ending a running animation on request is.
  controller->play("hit", true);
  // Ending on request also jumps to the last frame: the animation was just restarted at position 0
  // and is at 1 afterwards.
  controller->set_finished(true);
  EXPECT_EQ(finishes(), 2);
  EXPECT_EQ(hit->get_curFrame(), 1);
  EXPECT_TRUE(hit->paused);
  // Setting finished to false does nothing.
  controller->play("hit", true);
  controller->set_finished(false);
  EXPECT_FALSE(hit->finished);
}

TEST_F(Timeline, PauseHoldsTheFrameAndResumeContinues) {
  controller->add("walk", std::vector<int32_t>{0, 1, 2, 3}, kRate, true);
  controller->play("walk");
  run(3);
  controller->set_paused(true);
  EXPECT_TRUE(controller->get_paused());
  // Three steps leave position 1 with 0.0625 s in the timer. The ten paused steps must neither add
  // to that nor clear it: the two steps after resuming bring it to 0.1875 s, just enough for one
  // advance.
  run(10);
  EXPECT_EQ(controller->get_curAnim()->get_curFrame(), 1);
  controller->set_paused(false);
  run(2);
  EXPECT_EQ(controller->get_curAnim()->get_curFrame(), 2);
}

TEST_F(Timeline, ReverseRestartsAnEndedAnimationAndTurnsARunningOne) {
  controller->add("hit", std::vector<int32_t>{0, 1, 2}, kRate, false);
  controller->play("hit");
  run(3);
  rt::Ref<BkAnimation> hit = controller->getByName("hit");
  ASSERT_EQ(hit->get_curFrame(), 1);
  // Reversing a running animation turns it around where it stands, from position 1 back to 0,
  // where it ends. Reversing it again after the end flips it forward and restarts it at position
  // 0.
  hit->reverse();
  run(2);
  EXPECT_EQ(hit->get_curFrame(), 0);
  run(2);
  ASSERT_TRUE(hit->finished);
  hit->reverse();
  EXPECT_FALSE(hit->finished);
  EXPECT_FALSE(hit->reversed);
  EXPECT_EQ(hit->get_curFrame(), 0);
}

TEST_F(Timeline, HugeStepsAndRatesDoNotStallALoop) {
  controller->add("walk", std::vector<int32_t>{0, 1, 2, 3}, kRate, true);
  controller->play("walk");
  events.clear();
  // 8000002 frames ahead, which is 2 past a whole number of loops.
  controller->update(1e6 + 0.3);
  EXPECT_EQ(controller->get_curAnim()->get_curFrame(), 2);
  // The event count is bounded because whole loops must be skipped rather than shown frame by
  // frame.
  EXPECT_LE(events.size(), 8u);

  // Steps that are not finite leave the animation where it was and still able to run.
  controller->update(INFINITY);
  controller->update(NAN);
  EXPECT_EQ(controller->get_curAnim()->get_curFrame(), 2);
  EXPECT_FALSE(std::isnan(controller->get_curAnim()->_frameTimer));

  auto started = std::chrono::steady_clock::now();
  // A delay near 1e-300 s is too small to change a timer of 1/60 s when subtracted from it, so
  // catching up by repeated subtraction would not end.
  controller->get_curAnim()->set_frameRate(1e300);
  controller->update(1.0 / 60);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST_F(Timeline, APositionSetPastTheEndOfALoopShowsFrameZeroThenWraps) {
  controller->add("walk", std::vector<int32_t>{4, 5, 6, 7, 8}, kRate, true);
  controller->play("walk");
  rt::Ref<BkAnimation> walk = controller->getByName("walk");
  // The position is stored as given, although the list ends at 4. The sprite shows its own frame
  // 0, which is distinct from the animation's first frame, sprite frame 4. The next advance wraps
  // to position 0 and shows 4.
  EXPECT_EQ(walk->set_curFrame(7), 7);
  EXPECT_EQ(walk->get_curFrame(), 7);
  EXPECT_EQ(sprite.shownIndex, 0);
  run(3);
  EXPECT_EQ(walk->get_curFrame(), 0);
  EXPECT_EQ(sprite.shownIndex, 4);
}

TEST_F(Timeline, RandomStartFramesFollowTheRegistrysSeed) {
  // With no random source set, start frames are drawn from this global generator. Setting the same
  // seed again must therefore replay the same twelve starts.
  brindlekit::BkG::random = rt::make<brindlekit::BkRandom>(1234);
  controller->add("idle", std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, kRate, true);
  auto starts = [this] {
    std::vector<int32_t> frames;
    for (int i = 0; i < 12; ++i) {
      controller->play("idle", true, false, -1);
      frames.push_back(controller->getByName("idle")->get_curFrame());
    }
    return frames;
  };
  const std::vector<int32_t> first = starts();
  brindlekit::BkG::random->set_initialSeed(1234);
  EXPECT_EQ(starts(), first);
  EXPECT_GT(std::set<int32_t>(first.begin(), first.end()).size(), 1u);  // the frames do vary
  // The generator is global and the fixture's teardown does not touch it, so the test clears it
  // itself.
  brindlekit::BkG::random = nullptr;
}
