// The scripts that once stalled play, each played as the song's script
// through the real play: every step's script work stays under the step's
// limit (the library calls that escaped the clock are charged before they
// run), the script is stopped in the first step of play with one message,
// and the song plays on. The limits read a clock that never moves, so only
// the work counts end calls: the bounds are in units, whatever the
// machine's speed.
#include <chrono>
#include <string>

#include "brindlekit/util/BkLuaLimits.h"
#include "tests/runtime/FaultCases.h"
#include "tests/source/play/PlayTestSupport.h"
#include "source/modchart/ModchartState.h"

namespace beatwick::test {
namespace {

using brindlekit::BkLuaLimits;

constexpr const char* kStallScriptId = "assets/week0/data/wobbet/modchart.lua";

std::chrono::steady_clock::time_point stallTestClock() { return std::chrono::steady_clock::time_point(); }

class ModchartStallFaultCasesTest : public TracedPlayTest {
 protected:
  void SetUp() override {
    TracedPlayTest::SetUp();
    BkLuaLimits::useClock(&stallTestClock);
  }
  void TearDown() override {
    BkLuaLimits::useClock(nullptr);
    ModchartState::luaSprites.clear();
    TracedPlayTest::TearDown();
  }
  void script(const std::string& text) {
    scratch.write(kStallScriptId, text);
    registerTestLibrary("week0", {{kStallScriptId, host::AssetType::TEXT}}, scratch.path().string());
  }
  int tracedCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  // Steps through the count-in until the song has started (at most ten
  // seconds of steps).
  void countIn() {
    for (int i = 0; i < 1200 && !play->songStarted; ++i) step();
    ASSERT_TRUE(play->songStarted);
  }
};

TEST_F(ModchartStallFaultCasesTest, EachScriptIsStoppedInItsFirstStepOfPlayWithinTheStepsLimit) {
  struct Case {
    const char* file;
    const char* reason;  // in the one message
  };
  const Case cases[] = {
      {"modchart-pattern-200-calls.lua", "a call of string.find ran past the "},
      {"modchart-pattern-long-set.lua", "a call of string.find ran past the "},
      {"modchart-pattern-every-step.lua", "a call of string.find ran past the "},
      {"modchart-sort-200-calls.lua", "a call of table.sort would do 30400001 units of work"},
      {"modchart-rep-upper-200-calls.lua", "a call of string.rep would do 5000001 units of work"},
      // Its loop reads os.clock, charged each time, until the step's limit.
      {"modchart-180ms-every-hook.lua", "units of work"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    traces.clear();
    script(faulttest::text(c.file));
    start(makeChart("Wobbet", 120, {{{500, 0}, {1000, 1}}, {{2500, 2}, {3000, 3}}}));
    // The bridge is kept here, whatever the play does with it once stopped.
    const rt::Ref<PlayModchart> kept = PlayState::luaModchart;
    ASSERT_NE(kept, nullptr);
    const auto& bridge = static_cast<const ModchartState&>(*kept);
    countIn();
    ASSERT_TRUE(bridge.isOpen()) << "the main chunk and the start hook run at set-up, under the call's own limits";
    int stepsOfPlay = 0;
    while (bridge.isOpen() && stepsOfPlay < 120) {
      step();
      ++stepsOfPlay;
    }
    EXPECT_EQ(stepsOfPlay, 1) << "stopped in the first step of play";
    EXPECT_FALSE(bridge.isOpen());
    EXPECT_EQ(tracedCount("Modchart stopped in "), 1);
    EXPECT_EQ(tracedCount(c.reason), 1) << ::testing::PrintToString(traces);
    EXPECT_LE(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_LIMIT);
    // The song plays on without the script, with no more messages.
    const double position = Conductor::songPosition;
    steps(60);
    EXPECT_GT(Conductor::songPosition, position + 400);
    EXPECT_EQ(game->_state.get(), play.get());
    EXPECT_EQ(tracedCount("Modchart stopped in "), 1);
    play->destroy();
    game->_state = rt::make<brindlekit::BkState>();
  }
}

TEST_F(ModchartStallFaultCasesTest, AScriptOverItsStepBudgetInEveryStepIsStoppedAfterThreeSteps) {
  // Each update spends about twice the step's budget and less than its
  // limit (a turn of this loop is two instructions): no single call is
  // ended, the repetition stops the script.
  const int64_t loops = BkLuaLimits::STEP_WORK_BUDGET;
  script("function update() local x = 0 for i = 1, " + std::to_string(loops) + " do x = x + i end end");
  start(makeChart("Wobbet", 120, {{{500, 0}}}));
  const rt::Ref<PlayModchart> kept = PlayState::luaModchart;
  ASSERT_NE(kept, nullptr);
  const auto& bridge = static_cast<const ModchartState&>(*kept);
  countIn();
  int stepsOfPlay = 0;
  while (bridge.isOpen() && stepsOfPlay < 120) {
    step();
    ++stepsOfPlay;
  }
  EXPECT_EQ(stepsOfPlay, BkLuaLimits::OVERRUNS_TO_STOP);
  EXPECT_EQ(bridge.limits().overruns(), BkLuaLimits::OVERRUNS_TO_STOP);
  EXPECT_GT(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_BUDGET);
  EXPECT_LT(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_LIMIT);
  EXPECT_EQ(tracedCount("Modchart stopped in update: it spent more than its budget of 500000 units of work a game "
                        "step (4 ms of a 60 Hz frame) in 3 of 120 steps"),
            1)
      << ::testing::PrintToString(traces);
}

}  // namespace
}  // namespace beatwick::test
