// Tween timelines at a fixed step: values at given steps, when each callback
// fires, the five types, delays and chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/tweens/misc/NumTween.h"

namespace brindlekit {
namespace {

// Runs number tweens through a tween manager with fixed steps and compares the values, the
// callback log and the state left behind. The manager's num creates and lists a tween, and update
// moves each one and finishes those that reached their end after the others have moved. What
// follows depends on the type: a one-shot is destroyed, a persisting tween stops but stays listed,
// and looping and ping-pong tweens go round again. Tests hold their own references, so a tween can
// still be read after the manager let it go.
class BkTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { manager = rt::make<BkTweenManager>(); }
  void TearDown() override { manager->clear(); }

  // Options whose callbacks append "<tag>:<value of the tween>" to the log.
  TweenOptions logged(int type, const std::string& tag = "") {
    TweenOptions options;
    options.type = type;
    options.onStart = [this, tag](BkTween*) { log.push_back(tag + "start"); };
    // Logs scale, the progress after easing and direction, not the tween's own value: a tween from
    // 0 to 10 that stands at 2.5 logs "update 0.25".
    options.onUpdate = [this, tag](BkTween* t) { log.push_back(tag + "update " + text(t->scale)); };
    options.onComplete = [this, tag](BkTween* t) { log.push_back(tag + "complete " + text(t->scale)); };
    return options;
  }
  static std::string text(double v) {
    char buffer[32];
    // %g drops trailing zeros, so a full scale is logged as "1", where std::to_string would give
    // "1.000000".
    snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
  }
  // Element i is the value after i + 1 updates. Reading goes on after the tween has left the
  // manager, which works because the caller's reference keeps it alive.
  std::vector<double> steps(const rt::Ref<NumTween>& tween, int count, double elapsed) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
      manager->update(elapsed);
      values.push_back(tween->value);
    }
    return values;
  }

  rt::Ref<BkTweenManager> manager;
  std::vector<std::string> log;
};

TEST_F(BkTweenTest, OneShotRunsOnceThenLeavesTheManagerDestroyed) {
  auto tween = manager->num(0, 10, 1, logged(BkTween::ONESHOT));
  EXPECT_EQ(steps(tween, 4, 0.25), (std::vector<double>{2.5, 5, 7.5, 10}));
  // The finishing step logs "complete 1" in place of an update, so four steps give three updates.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update 0.25", "update 0.5", "update 0.75",
                                           "complete 1"}));
  EXPECT_TRUE(manager->tweens().empty());
  EXPECT_EQ(tween->manager, nullptr);
  EXPECT_FALSE(tween->active);
  EXPECT_EQ(tween->executions, 1);
}

TEST_F(BkTweenTest, TypeWithoutValueIsOneShotAndBackwardAloneIsPersist) {
  struct Case { int given; int stored; bool backward; };
  // A type without a run mode gets one: 0 becomes 8 (one-shot) and 16 (backward alone) becomes 17,
  // persist plus backward. 24 already holds one-shot and backward, and 2 and 5 are stored
  // unchanged.
  const Case cases[] = {{0, 8, false}, {16, 17, true}, {24, 24, true}, {2, 2, false}, {5, 5, false}};
  for (const Case& c : cases) {
    BkTween tween;
    EXPECT_EQ(tween.set_type(c.given), c.stored) << c.given;
    EXPECT_EQ(tween.backward, c.backward) << c.given;
  }
  BkTween defaults;
  EXPECT_EQ(defaults.type, BkTween::ONESHOT);
}

TEST_F(BkTweenTest, PersistStopsAndStaysListedThenRestartsWithItsLoopDelay) {
  TweenOptions options = logged(BkTween::PERSIST);
  options.startDelay = 0.5;
  options.loopDelay = 0.25;
  auto tween = manager->num(0, 1, 0.5, options);
  // The first two steps use up the start delay of 0.5. The third is 0.25 into a run of 0.5, giving
  // 0.5, and the fourth ends it.
  EXPECT_EQ(steps(tween, 4, 0.25), (std::vector<double>{0, 0, 0.5, 1}));
  EXPECT_FALSE(tween->active);
  EXPECT_TRUE(tween->finished);
  ASSERT_EQ(manager->tweens().size(), 1u);
  tween->start();  // executions is 1 now, so the loop delay applies
  // With the start delay of 0.5 this would hold 1 for a step and read {1, 0, 0.5}.
  EXPECT_EQ(steps(tween, 3, 0.25), (std::vector<double>{0, 0.5, 1}));
}

TEST_F(BkTweenTest, DelayBoundaryStepFiresUpdateButNotStart) {
  TweenOptions options = logged(BkTween::ONESHOT);
  options.startDelay = 0.5;
  auto tween = manager->num(0, 1, 1, options);
  manager->update(0.25);
  EXPECT_TRUE(log.empty());
  manager->update(0.25);  // exactly on the delay: scale 0, no onStart
  EXPECT_EQ(log, (std::vector<std::string>{"update 0"}));
  // The clock is now at 1, which is 0.5 past the delay and half of the duration. onStart waits for
  // the first step beyond the delay, so "start" comes after "update 0" in the log.
  manager->update(0.5);
  EXPECT_EQ(log.back(), "update 0.5");
  EXPECT_EQ(log[1], "start");
}

TEST_F(BkTweenTest, OneStepCoveringDelayAndDurationStartsAndCompletesWithoutUpdate) {
  TweenOptions options = logged(BkTween::ONESHOT);
  options.startDelay = 0.2;
  manager->num(0, 1, 1, options);
  manager->update(5);
  // Delay and duration add up to 1.2, so the step of 5 passes both. onStart still fires first, and
  // completion takes the place of the update.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "complete 1"}));
}

TEST_F(BkTweenTest, LoopingRestartsAfterEachRunAndHoldsDuringLoopDelay) {
  TweenOptions options = logged(BkTween::LOOPING);
  options.loopDelay = 0.5;
  auto tween = manager->num(0, 1, 0.5, options);
  // finish wraps the clock to the start of the next run, so the loop delay
  // holds scale 0, and the step landing on the delay's end writes 0 too.
  EXPECT_EQ(steps(tween, 6, 0.25), (std::vector<double>{0.5, 1, 0, 0, 0.5, 1}));
  // The second and the sixth step each end a run.
  EXPECT_EQ(tween->executions, 2);
  EXPECT_TRUE(tween->active);
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete 1"), 2);
}

TEST_F(BkTweenTest, PingPongAlternatesDirectionAndEndsEachRunExactly) {
  auto tween = manager->num(0, 1, 1, logged(BkTween::PINGPONG));
  tween->ease = BkEase::quadIn;
  // The ease is applied before the direction: halfway back, quadIn gives 0.25 and the mirrored
  // scale is 1 - 0.25 = 0.75. Easing the mirrored progress instead would give 0.25 there.
  EXPECT_EQ(steps(tween, 9, 0.5),
            (std::vector<double>{0.25, 1, 0.75, 0, 0.25, 1, 0.75, 0, 0.25}));
  // Two steps make a run, so nine steps hold four full runs and half of a fifth. The second and
  // fourth run backward and complete at 0.
  EXPECT_EQ(tween->executions, 4);
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete 0"), 2);
}

TEST_F(BkTweenTest, BackwardRunsFromOneDownToExactlyZero) {
  auto tween = manager->num(0, 8, 1, logged(BkTween::ONESHOT | BkTween::BACKWARD));
  EXPECT_EQ(steps(tween, 4, 0.25), (std::vector<double>{6, 4, 2, 0}));
  EXPECT_EQ(log.back(), "complete 0");
}

TEST_F(BkTweenTest, EaseShapesProgressButTheLastStepLandsExactly) {
  TweenOptions options;
  options.ease = BkEase::expoOut;  // expoOut(1) is not exactly 1
  auto tween = manager->num(0, 100, 1, options);
  // The halfway value goes through the ease, but the finishing step sets the scale to its end
  // directly. Otherwise the tween would stop slightly off 100.
  EXPECT_EQ(steps(tween, 2, 0.5), (std::vector<double>{100 * BkEase::expoOut(0.5), 100}));
}

TEST_F(BkTweenTest, TweensEndingInTheSameStepCompleteAfterAllWereUpdated) {
  manager->num(0, 1, 0.5, logged(BkTween::ONESHOT, "a "));
  manager->num(0, 1, 0.5, logged(BkTween::ONESHOT, "b "));
  manager->update(0.5);
  // "b start" comes before "a complete 1" because finished tweens are only collected while the
  // list is stepped.
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start", "a complete 1", "b complete 1"}));
}

TEST_F(BkTweenTest, ChainRunsTweensOneAfterAnotherWithAWaitBetween) {
  // This static pointer outlives the fixture, so it is set back to null once the chain has run.
  BkTween::globalManager = manager.get();
  auto first = manager->num(0, 1, 0.5, logged(BkTween::ONESHOT, "a "));
  auto second = manager->num(0, 1, 0.5, logged(BkTween::ONESHOT, "b "));
  auto third = manager->num(0, 1, 0.5, logged(BkTween::ONESHOT, "c "));
  // Each call adds to the end of the chain, so the order is first, second, a pause of 0.5, then
  // third.
  first->then(second)->wait(0.5)->then(third);
  EXPECT_EQ(manager->tweens().size(), 1u);  // chained tweens are parked, not listed
  // Three tweens and one pause of 0.5 need at least four steps. The other steps leave room and
  // would reveal a tween that ran twice.
  for (int i = 0; i < 8; ++i) manager->update(0.5);
  BkTween::globalManager = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a complete 1", "b start", "b complete 1",
                                           "c start", "c complete 1"}));
  EXPECT_EQ(second->executions, 1);
  EXPECT_EQ(third->executions, 1);
}

TEST_F(BkTweenTest, CancelStartsTheChainButCancelChainDoesNot) {
  for (bool wholeChain : {false, true}) {
    log.clear();
    auto first = manager->num(0, 1, 1, logged(BkTween::ONESHOT, "a "));
    auto second = manager->num(0, 1, 1, logged(BkTween::ONESHOT, "b "));
    first->then(second);
    manager->update(0.25);
    // cancel ends only this tween and hands over to the next in the chain, so b starts and logs in
    // the following step. cancelChain drops the followers too, and b stays inactive.
    if (wholeChain) first->cancelChain(); else first->cancel();
    manager->update(0.25);
    EXPECT_EQ(second->active, !wholeChain) << wholeChain;
    EXPECT_EQ(std::count(log.begin(), log.end(), "b start"), wholeChain ? 0 : 1) << wholeChain;
    manager->clear();
  }
}

TEST_F(BkTweenTest, ZeroDurationEndsAtItsFirstStepInsteadOfWaitingForever) {
  auto once = manager->num(3, 7, 0, logged(BkTween::ONESHOT, "once "));
  auto looping = manager->num(0, 1, 0, logged(BkTween::LOOPING, "loop "));
  manager->update(1.0 / 60);
  // With a duration of 0 the tween goes straight to its end value. It then leaves the list, and
  // the looping tween remains as the only entry.
  EXPECT_EQ(once->value, 7);
  EXPECT_TRUE(manager->tweens().size() == 1u && manager->tweens()[0] == looping);
  manager->update(1.0 / 60);
  // A zero-length loop completes exactly one run per step.
  EXPECT_EQ(looping->executions, 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "loop complete 1"), 2);
}

TEST_F(BkTweenTest, MixedLoopTypesEndAfterOneRunInsteadOfCompletingEveryStep) {
  auto tween = manager->num(0, 1, 0.5, logged(BkTween::LOOPING | BkTween::PINGPONG));
  for (int i = 0; i < 6; ++i) manager->update(0.25);
  // Looping and ping-pong combined match neither repeating type, so the tween ends like a
  // one-shot. The 1.5 seconds stepped here would hold three runs of 0.5.
  EXPECT_EQ(tween->executions, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "complete 1"), 1);
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(BkTweenTest, TweenCancelledInItsOwnUpdateMakesTheLastTweenMissTheStep) {
  auto last = manager->num(0, 1, 1);
  TweenOptions options;
  options.onUpdate = [](BkTween* t) { t->cancel(); };
  auto cancelling = manager->num(0, 1, 1, options);
  std::swap(manager->_tweens[0], manager->_tweens[1]);  // cancelling first, last second
  // Slot 0 cancels itself and the tween from slot 1 moves into it. The loop then goes on to index
  // 1, past the end of the shortened list. Code that cancels a tween from its own onUpdate has to
  // expect this.
  manager->update(0.25);
  EXPECT_EQ(manager->tweens().size(), 1u);
  EXPECT_EQ(last->value, 0);  // moved into the freed slot, not stepped this time
  EXPECT_EQ(cancelling->manager, nullptr);
  manager->update(0.25);
  // One step's worth of progress after two updates.
  EXPECT_EQ(last->value, 0.25);
}

TEST_F(BkTweenTest, DelaysAreStoredAsAbsoluteValuesAndPercentMovesTheClock) {
  TweenOptions options;
  options.startDelay = -0.5;
  options.loopDelay = -2;
  auto tween = manager->num(0, 10, 2, options);
  EXPECT_EQ(tween->startDelay, 0.5);
  EXPECT_EQ(tween->loopDelay, 2);
  tween->set_percent(0.5);
  // The clock includes the delay: half of the duration of 2 plus the start delay of 0.5.
  // get_percent takes the delay off again.
  EXPECT_EQ(tween->_secondsSinceStart, 1.5);
  EXPECT_DOUBLE_EQ(tween->get_percent(), 0.5);
  manager->update(0.5);
  // The clock stands at 2, so progress is (2 - 0.5) / 2 = 0.75.
  EXPECT_DOUBLE_EQ(tween->value, 7.5);
}

TEST_F(BkTweenTest, CompleteAllEndsNonLoopingTweensAndFinishesThemNextUpdate) {
  auto once = manager->num(0, 1, 10, logged(BkTween::ONESHOT, "once "));
  auto looping = manager->num(0, 1, 10, logged(BkTween::LOOPING, "loop "));
  manager->completeAll();
  EXPECT_EQ(once->value, 1);
  EXPECT_EQ(looping->value, 0);
  // completeAll moves the clock to the end and writes the final value, but onComplete is left to
  // the next update. Looping tweens are not touched.
  EXPECT_EQ(log, (std::vector<std::string>{"once start"}));
  // Even a step of no length finishes a tween whose clock is already at its end.
  manager->update(0);
  EXPECT_EQ(log.back(), "once complete 1");
}

TEST_F(BkTweenTest, ClearDeactivatesAndDestroysEveryListedTween) {
  TweenOptions delayed;
  delayed.startDelay = 5;
  auto persist = manager->num(0, 1, 1, logged(BkTween::PERSIST));
  auto waiting = manager->num(0, 1, 1, delayed);
  // Covers a tween whose type would keep it listed and one still waiting in its delay. Only the
  // first had an onComplete to lose.
  manager->clear();
  EXPECT_TRUE(manager->tweens().empty());
  for (const auto& tween : {rt::Ref<BkTween>(persist), rt::Ref<BkTween>(waiting)}) {
    EXPECT_FALSE(tween->active);
    EXPECT_EQ(tween->manager, nullptr);
    EXPECT_FALSE(tween->onComplete);
  }
}

TEST_F(BkTweenTest, TweensOutlivingTheirManagerForgetIt) {
  // Parked by then(), removed without destroy, or still listed: in each case
  // the tween is no longer owned by the list and may outlive the manager.
  auto owner = rt::make<BkTweenManager>();
  auto first = owner->num(0, 1, 1);
  auto parked = owner->num(0, 1, 1);
  first->then(parked);
  auto removed = owner->num(0, 1, 1);
  owner->remove(removed.get(), false);
  auto listed = owner->num(0, 1, 1);
  // Tweens point back to their manager without keeping it alive, so the pointer must be null
  // before the last reference goes. Otherwise the cancel calls below would reach freed memory.
  owner->destroy();
  owner = nullptr;
  for (const auto& tween : {rt::Ref<BkTween>(first), rt::Ref<BkTween>(parked), rt::Ref<BkTween>(removed),
                            rt::Ref<BkTween>(listed)}) {
    EXPECT_EQ(tween->manager, nullptr);
    tween->cancel();
    tween->cancelChain();
  }
}

TEST_F(BkTweenTest, RemoveWithoutDestroyKeepsTheTweenUsable) {
  auto tween = manager->num(0, 1, 1, logged(BkTween::ONESHOT));
  EXPECT_EQ(manager->remove(tween.get(), false), tween.get());
  EXPECT_TRUE(manager->tweens().empty());
  EXPECT_FALSE(tween->active);
  // A destroyed tween would have lost its callbacks. This one is only stopped and unlisted.
  EXPECT_TRUE(tween->onComplete);
  EXPECT_EQ(manager->remove(nullptr), nullptr);
}

}  // namespace
}  // namespace brindlekit
