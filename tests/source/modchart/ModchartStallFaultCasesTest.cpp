// The scripts that once stalled play, each played as the song's script
// through the real play: every step's script work stays under the step's
// limit (the library calls that escaped the clock are charged before they
// run), the script is stopped in the first step of play with one message,
// and the song plays on. The limits read a clock that never moves, so only
// the work counts end calls: the bounds are in units, whatever the
// machine's speed.
#include <chrono>
#include <cmath>
#include <string>

#include <lua.hpp>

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
  // A song of five sections, a note in each: eleven seconds of play.
  static rt::Ref<Song> longChart() {
    return makeChart("Wobbet", 120, {{{500, 0}}, {{2500, 1}}, {{4500, 2}}, {{6500, 3}}, {{8500, 0}}, {{10500, 1}}});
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
                        "step (4 ms of a 60 Hz frame) in 3 of 120 steps (at " +
                        std::string(kStallScriptId) + ":1)"),
            1)
      << "stopped where it was, as the step became the third overrun: " << ::testing::PrintToString(traces);
}

// What pcall caught and what the script printed, kept in the global
// "said": the refusals these scripts catch are seen.
constexpr const char* kKeepWhatIsSaid =
    "print = function(text) said = (said or '') .. tostring(text) .. '\\n' end\n"
    "local guarded = pcall\n"
    "pcall = function(...) local r = {guarded(...)} if not r[1] then print('caught: ' .. tostring(r[2])) end "
    "return unpack(r) end\n";

// The global "said" of the open bridge's script.
std::string said(const ModchartState& bridge) {
  if (!bridge.isOpen()) return "";
  lua_getglobal(bridge.state(), "said");
  const char* text = lua_tostring(bridge.state(), -1);
  std::string result = text ? text : "";
  lua_pop(bridge.state(), 1);
  return result;
}

TEST_F(ModchartStallFaultCasesTest, ScriptValuesTheGameReadsEndInTheScriptsErrorAndNeverStallAStep) {
  struct Case {
    const char* file;
    bool stopped;         // the script is stopped (else it plays on)
    const char* message;  // traced once
  };
  const Case cases[] = {
      {"modchart-camera-angle-text-then-tween.lua", false,
       ": the global cameraAngle is the text \"\", not a number: refused"},
      {"modchart-hud-angle-text-then-tween.lua", false,
       ": the global camHudAngle is the text \"x\", not a number: refused"},
      {"modchart-wide-table-one-call.lua", false, "caught: setActorX: argument 2 holds more than 4096 values: refused"},
      {"modchart-wide-table-global-every-step.lua", false, ": the global camHudAngle is a table, not a number: refused"},
      // Its 25 tables are read once each, however many paths reach them:
      // the call fails on its actor id, a table.
      {"modchart-shared-table-one-call.lua", false, "setActorX with the shared table: false "},
      {"modchart-shared-table-global-every-step.lua", false, ": the global cameraAngle is a table, not a number: refused"},
      // Each call back into the script is charged: 100,000 of them pass a
      // step's limit before the search is done.
      {"modchart-gsub-callback-every-step.lua", true, "Modchart stopped in update: a call of string.gsub would do "},
      {"modchart-index-metamethod-every-step.lua", true, "Modchart stopped in update: a call of string.gsub would do "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    traces.clear();
    script(kKeepWhatIsSaid + faulttest::text(c.file));
    start(longChart());
    const rt::Ref<PlayModchart> kept = PlayState::luaModchart;
    ASSERT_NE(kept, nullptr);
    const auto& bridge = static_cast<const ModchartState&>(*kept);
    countIn();
    ASSERT_TRUE(bridge.isOpen());
    // A second of play, and every camera the script reached still drawable.
    for (int i = 0; i < 120; ++i) {
      step();
      ASSERT_TRUE(std::isfinite(brindlekit::BkG::camera->angle));
      ASSERT_TRUE(std::isfinite(play->camHUD->angle));
    }
    EXPECT_EQ(game->_state.get(), play.get()) << "the game plays on";
    EXPECT_EQ(bridge.isOpen(), !c.stopped);
    const std::string caught = said(bridge);
    EXPECT_EQ(tracedCount(c.message) + (caught.find(c.message) != std::string::npos ? 1 : 0), 1)
        << caught << ::testing::PrintToString(traces);
    EXPECT_EQ(tracedCount("Modchart stopped in "), c.stopped ? 1 : 0);
    EXPECT_LE(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_LIMIT);
    play->destroy();
    game->_state = rt::make<brindlekit::BkState>();
  }
}

// A modder's everyday script: receptors on sine waves every update, the
// score line made with string.format and trimmed with gsub, fifty events
// sorted every beat, and tweens of the cameras and characters.
constexpr const char* kOrdinaryScript = R"(
local events = {}
for i = 1, 50 do events[i] = {time = (i * 7919) % 1000, name = "event " .. i} end
local frames = 0
function update(elapsed)
  frames = frames + 1
  local t = songPos / 1000
  for i = 0, 7 do
    setActorX(_G["defaultStrum" .. i .. "X"] + 8 * math.cos(t * 2 + i), i)
    setActorY(_G["defaultStrum" .. i .. "Y"] + 10 * math.sin(t * 3 + i), i)
  end
  local line = string.format("  Score: %d | Misses: %d | Accuracy: %.2f %%  ", frames * 350, frames % 7, 97.25)
  line = line:gsub("%s+", " "):gsub("^%s*(.-)%s*$", "%1")
  for word in line:gmatch("%S+") do local _ = #word end
end
function beatHit(beat)
  table.sort(events, function(a, b) return a.time < b.time end)
  if beat % 2 == 0 then
    tweenCameraAngle(beat % 4 == 0 and 2 or -2, 0.3)
    tweenHudZoom(1.05, 0.2)
    tweenPosXAngle("zovrel", 700 + beat, 10, 0.4)
    tweenFadeIn("tolp", 1, 0.3)
  end
end
)";

TEST_F(ModchartStallFaultCasesTest, OrdinaryScriptsPlaySixHundredStepsUnstopped) {
  const std::string scripts[] = {faulttest::text("modchart-trim-every-update.lua"), kOrdinaryScript};
  for (const std::string& text : scripts) {
    SCOPED_TRACE(text.substr(0, 60));
    traces.clear();
    script(text);
    start(longChart());
    const rt::Ref<PlayModchart> kept = PlayState::luaModchart;
    ASSERT_NE(kept, nullptr);
    const auto& bridge = static_cast<const ModchartState&>(*kept);
    countIn();
    for (int i = 0; i < 600 && bridge.isOpen(); ++i) step();
    EXPECT_TRUE(bridge.isOpen());
    EXPECT_EQ(bridge.limits().overruns(), 0);
    EXPECT_LT(bridge.limits().largestStepWork(), BkLuaLimits::STEP_WORK_BUDGET / 10);
    EXPECT_EQ(tracedCount("Lua error in "), 0) << ::testing::PrintToString(traces);
    EXPECT_EQ(tracedCount("Modchart stopped in "), 0);
    play->destroy();
    game->_state = rt::make<brindlekit::BkState>();
  }
}

}  // namespace
}  // namespace beatwick::test
