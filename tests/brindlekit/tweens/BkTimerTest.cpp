// Timers and their manager: loops counted per step, callbacks after all
// timers of the step were counted and in list order, and the bounded
// endless zero-length timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"

namespace brindlekit {
namespace {

// Steps timers by hand through a manager and compares their counters, flags and callback log with
// expected values. Every test gets a fresh manager. A timer joins its list on start, update first
// counts the loops of the listed timers and then runs the collected callbacks, and a finished
// timer leaves the list. Most callbacks write to the shared log, so its contents show both how
// often and in what order they ran.
class BkTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager = rt::make<BkTimerManager>(); }
  void TearDown() override { manager->clear(); }

  rt::Ref<BkTimer> timer() { return rt::make<BkTimer>(manager.get()); }
  // The number in an entry is the loop counter when the callback runs, not the number of calls: a
  // step that covers three loops logs "f3" once. The lambda keeps a pointer to the fixture, so it
  // must not run after the test ends.
  BkTimerCallback logging(const std::string& tag) {
    return [this, tag](BkTimer* t) { log.push_back(tag + std::to_string(t->_loopsCounter)); };
  }

  rt::Ref<BkTimerManager> manager;
  std::vector<std::string> log;
};

TEST_F(BkTimerTest, StartDefaultsToOneLoopOfOneSecondAndTakesMagnitudes) {
  auto t = timer();
  t->start();
  EXPECT_EQ(t->time, 1);
  EXPECT_EQ(t->loops, 1);
  t->start(-2, nullptr, -3);
  EXPECT_EQ(t->time, 2);
  EXPECT_EQ(t->loops, 3);
  EXPECT_EQ(manager->timers().size(), 1u);  // a restart does not register twice
}

TEST_F(BkTimerTest, LoopsPerStepCarryTheRemainderAndCallOncePerStep) {
  // loopsAfterStep holds running totals, and its length decides how many steps of 0.35 are taken.
  struct Case { double time; int loops; std::vector<int> loopsAfterStep; bool finishes; };
  const Case cases[] = {
      {0.1, 3, {3}, true},
      {0.1, 0, {3, 6, 10}, false},  // remainders 0.05, then just under 0.1, then 0.45 worked
      {0, 2, {2}, true},
  };
  for (const Case& c : cases) {
    log.clear();
    auto t = timer();
    t->start(c.time, logging("f"), c.loops);
    for (size_t step = 0; step < c.loopsAfterStep.size(); ++step) {
      manager->update(0.35);
      EXPECT_EQ(t->_loopsCounter, c.loopsAfterStep[step]) << c.time << " step " << step;
    }
    // A step logs one entry however many loops it covers, so the endless case has ten loops but
    // three entries.
    EXPECT_EQ(log.size(), c.loopsAfterStep.size()) << c.time;
    EXPECT_EQ(t->finished, c.finishes) << c.time;
    EXPECT_EQ(t->_inManager, !c.finishes) << c.time;
    // Keeps the endless timer of one case from logging during the next.
    manager->clear();
  }
}

TEST_F(BkTimerTest, EndlessZeroLengthTimerCompletesOneLoopPerStep) {
  auto t = timer();
  t->start(0, logging("f"), 0);
  manager->update(1.0 / 60);
  manager->update(1.0 / 60);
  EXPECT_EQ(t->_loopsCounter, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_TRUE(t->active);
}

TEST_F(BkTimerTest, CallbacksRunAfterAllTimersWereCountedInListOrder) {
  auto a = timer();
  auto b = timer();
  // a's callback sees b already counted in the same step.
  a->start(0.5, [this, &b](BkTimer*) { log.push_back("a sees b at " + std::to_string(b->_loopsCounter)); });
  b->start(0.5, logging("b"));
  manager->update(0.5);
  // If each callback ran as soon as its own timer was counted, the first entry would read "a sees
  // b at 0".
  EXPECT_EQ(log, (std::vector<std::string>{"a sees b at 1", "b1"}));
}

TEST_F(BkTimerTest, CancelledInAnotherCallbackStillRunsItsCollectedCallback) {
  auto a = timer();
  auto b = timer();
  a->start(0.5, [this, &b](BkTimer*) { b->cancel(); log.push_back("a"); }, 0);
  b->start(0.5, logging("b"), 0);
  manager->update(0.5);
  // The callback of b was collected before that of a ran, so the cancel takes b off the list but
  // cannot hold back "b1".
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b1"}));
  EXPECT_FALSE(b->_inManager);
  manager->update(0.5);
  EXPECT_EQ(log.size(), 3u);  // only a again
}

TEST_F(BkTimerTest, FinalCallbackSeesAFinishedTimerAndMayStartItAgain) {
  auto t = timer();
  int calls = 0;
  t->start(1, [&](BkTimer* self) {
    ++calls;
    if (calls == 1) {
      // All end-of-run state is settled before the callback is entered. Being unlisted already is
      // what lets start register the timer again from inside it.
      EXPECT_TRUE(self->finished);
      EXPECT_FALSE(self->active);
      EXPECT_EQ(self->get_loopsLeft(), 0);
      EXPECT_FALSE(self->_inManager);
      self->start(1);  // no function: the second run calls nothing
    }
  });
  manager->update(1);
  EXPECT_TRUE(t->_inManager);
  EXPECT_FALSE(t->onComplete);
  manager->update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->finished);
}

TEST_F(BkTimerTest, ResetKeepsFunctionAndLoopsAndTheTimeWhenMissing) {
  auto t = timer();
  t->start(2, logging("f"), 3);
  manager->update(1.5);
  t->reset();
  EXPECT_EQ(t->time, 2);
  EXPECT_EQ(t->_timeCounter, 0);
  t->reset(-5);
  // reset ignores a negative time, whereas start takes its magnitude.
  EXPECT_EQ(t->time, 2);
  t->reset(4);
  EXPECT_EQ(t->time, 4);
  EXPECT_EQ(t->loops, 3);
  manager->update(4);
  EXPECT_EQ(log, (std::vector<std::string>{"f1"}));
}

TEST_F(BkTimerTest, PropertiesAndCancelOfAnUnstartedTimer) {
  auto t = timer();
  // Dividing elapsed time by a time of 0 would give NaN, which would fail this comparison.
  EXPECT_EQ(t->get_progress(), 0);  // time 0
  t->cancel();
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->active);
  t->start(4, nullptr, 2);
  manager->update(1);
  EXPECT_EQ(t->get_progress(), 0.25);
  EXPECT_EQ(t->get_timeLeft(), 3);
  EXPECT_EQ(t->get_elapsedTime(), 1);
  EXPECT_EQ(t->get_loopsLeft(), 2);
}

TEST_F(BkTimerTest, RemoveSwapsTheLastTimerIntoTheHole) {
  auto a = timer(), b = timer(), c = timer();
  for (auto& t : {a, b, c}) t->start();
  manager->remove(a.get());
  // The list goes from a, b, c to c, b. Callbacks follow list order, so a removal can change who
  // is called first.
  EXPECT_TRUE(manager->timers()[0] == c && manager->timers()[1] == b);
  manager->remove(a.get());  // not listed: nothing changes
  EXPECT_EQ(manager->timers().size(), 2u);
}

TEST_F(BkTimerTest, CompleteAllRunsFiniteTimersToTheirEnd) {
  auto finite = timer();
  auto endless = timer();
  finite->start(5, logging("f"), 3);
  endless->start(5, logging("e"), 0);
  manager->completeAll();
  // Unlike update, completeAll calls back once for each remaining loop. The endless timer is
  // skipped because it has no last loop to reach.
  EXPECT_EQ(log, (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_TRUE(finite->finished);
  EXPECT_EQ(manager->timers().size(), 1u);
  EXPECT_TRUE(endless->active);
}

TEST_F(BkTimerTest, ClearedTimersStayMarkedRegisteredAndNeverAdvance) {
  auto t = timer();
  t->start(1, logging("f"));
  manager->clear();
  manager->update(2);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t->_inManager);
  t->start(1, logging("f"));  // still marked registered: not added again
  EXPECT_TRUE(manager->timers().empty());
}

TEST_F(BkTimerTest, TimerWithoutAnyManagerNeverAdvances) {
  auto t = rt::make<BkTimer>();
  // Holds only while no global manager is set, so a test that sets one has to leave it null again.
  EXPECT_EQ(t->manager, nullptr);
  t->start(0.1, logging("f"));
  t->cancel();
  EXPECT_TRUE(t->finished);
  EXPECT_FALSE(t->_inManager);
}

TEST_F(BkTimerTest, ResetFromItsOwnFunctionKeepsTheFunctionAndRunsAgain) {
  auto t = timer();
  int calls = 0;
  t->start(1, [&](BkTimer* self) {
    ++calls;
    // reset keeps the function, where start without one would drop it. Calls 1 and 2 each begin
    // another run of 0.5 and call 3 does not, so the timer ends there.
    if (calls < 3) self->reset(0.5);
  });
  manager->update(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t->onComplete);
  EXPECT_FALSE(t->finished);
  manager->update(0.5);
  manager->update(0.5);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(t->finished);
}

TEST_F(BkTimerTest, TimersOutlivingTheirManagerForgetIt) {
  struct Case {
    const char* name;
    // Takes the reference itself, so that assigning null releases the last hold on the manager.
    void (*endManager)(rt::Ref<BkTimerManager>&);
  };
  const Case cases[] = {
      {"cleared then freed", [](rt::Ref<BkTimerManager>& m) { m->clear(); m = nullptr; }},
      {"destroyed then freed", [](rt::Ref<BkTimerManager>& m) { m->destroy(); m = nullptr; }},
      {"freed while listing it", [](rt::Ref<BkTimerManager>& m) { m = nullptr; }},
  };
  for (const Case& c : cases) {
    auto owner = rt::make<BkTimerManager>();
    auto t = rt::make<BkTimer>(owner.get());
    t->start(1, logging("f"));
    c.endManager(owner);
    EXPECT_EQ(t->manager, nullptr) << c.name;
    t->cancel();  // must not reach the freed manager
    t->start(1, logging("f"));
    EXPECT_TRUE(t->finished == false && t->active) << c.name;
  }
}

TEST_F(BkTimerTest, DestroyOnlyDropsTheFunction) {
  auto t = timer();
  t->start(1, logging("f"));
  t->destroy();
  EXPECT_TRUE(t->active);
  EXPECT_TRUE(t->_inManager);
  // The timer is still listed and finishes normally, with nothing left to call.
  manager->update(1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t->finished);
}

}  // namespace
}  // namespace brindlekit
