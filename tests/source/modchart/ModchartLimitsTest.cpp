// Scripts that never return, keep allocating or hand the game numbers that
// are not numbers: every call into the script is bounded, the script is
// stopped with one message naming the hook, and the game goes on; NaN and
// infinite arguments are refused with one message per function.
#include <array>
#include <chrono>
#include <cmath>

#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

using ModchartLimitsTest = ModchartTest;

// For the tests whose bound is in units of work: a clock that never moves,
// so a loaded machine's slowness cannot end a call first.
std::chrono::steady_clock::time_point limitsTestClock() { return std::chrono::steady_clock::time_point(); }
struct StoppedClock {
  StoppedClock() { ModchartLimits::useClock(&limitsTestClock); }
  ~StoppedClock() { ModchartLimits::useClock(nullptr); }
  StoppedClock(const StoppedClock&) = delete;
  StoppedClock& operator=(const StoppedClock&) = delete;
};

TEST_F(ModchartLimitsTest, AHookThatNeverReturnsIsStoppedWithOneMessageNamingIt) {
  const char* const hooks[] = {"start",         "update",        "beatHit",       "stepHit",
                               "keyPressed",    "playerOneTurn", "playerTwoTurn", "playerOneSing",
                               "playerTwoSing", "playerOneMiss"};
  for (const char* hook : hooks) {
    SCOPED_TRACE(hook);
    traces.clear();
    open(std::string("function ") + hook + "(...) while true do end end\nfunction other() return 1 end");
    ASSERT_TRUE(bridge->isOpen());
    const std::array<rt::Dynamic, 1> argument{rt::Dynamic(1)};
    const std::string error = bridge->executeState(hook, rt::Args(argument.data(), argument.size()));
    EXPECT_NE(error.find("instruction-count hook"), std::string::npos) << error;
    EXPECT_FALSE(bridge->isOpen()) << "the script is stopped for good";
    EXPECT_EQ(tracedCount("Modchart stopped in " + std::string(hook) + ": "), 1);
    EXPECT_EQ(tracedCount("instruction-count hook"), 1);
    // Whatever the game calls afterwards does nothing and says nothing more.
    bridge->executeState(hook, {});
    bridge->executeState("other", {});
    EXPECT_EQ(tracedCount("Modchart stopped"), 1);
  }
}

TEST_F(ModchartLimitsTest, AMainChunkThatNeverEndsStopsTheScriptNotTheGame) {
  open("while true do end");
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_EQ(tracedCount("Modchart stopped in the script's main chunk: "), 1);
  EXPECT_EQ(tracedCount("instruction-count hook"), 1);
}

TEST_F(ModchartLimitsTest, AScriptThatKeepsAllocatingIsStoppedAtTheMemoryLimit) {
  const StoppedClock clock;
  struct Case {
    const char* script;
    const char* reason;
  };
  const Case cases[] = {
      {"local mega = string.rep('x', 1000000) "
       "function beatHit() local t = {} local i = 0 while true do i = i + 1 t[i] = mega .. i end end",
       "MB of memory"},
      // Charged for the gigabyte it would make before making any of it.
      {"function beatHit() local s = string.rep('y', 1024 * 1024 * 1024) end",
       "a call of string.rep would do 268435457 units of work"},
      // Its table grows by doubling: the instruction budget ends it first.
      {"function beatHit() local t = {} for i = 1, 1e9 do t[i] = i end end", "its budget of 10000000 Lua instructions"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    traces.clear();
    open(c.script);
    ASSERT_TRUE(bridge->isOpen());
    bridge->executeState("beatHit", {rt::Dynamic(4)});
    EXPECT_FALSE(bridge->isOpen());
    EXPECT_EQ(tracedCount("Modchart stopped in beatHit: "), 1);
    EXPECT_EQ(tracedCount(c.reason), 1) << ::testing::PrintToString(traces);
  }
}

TEST_F(ModchartLimitsTest, CatchingTheLimitsErrorDoesNotKeepAScriptRunning) {
  const char* const scripts[] = {
      "function beatHit() while true do pcall(function() while true do end end) end end",
      "function beatHit() while true do xpcall(function() while true do end end, function(e) return e end) end end",
      "function beatHit() while true do pcall(string.rep, 'z', 1024 * 1024 * 1024) end end",
      "function beatHit() local ok = pcall(function() while true do end end) while not ok do end end",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    traces.clear();
    open(script);
    ASSERT_TRUE(bridge->isOpen());
    bridge->executeState("beatHit", {rt::Dynamic(4)});
    EXPECT_FALSE(bridge->isOpen());
    EXPECT_EQ(tracedCount("Modchart stopped in beatHit: "), 1);
  }
}

TEST_F(ModchartLimitsTest, ProtectedCallsStillCatchTheScriptsOwnErrors) {
  open("function beatHit() local ok, message = pcall(error, 'mine') "
       "if not ok and message == 'mine' then caught = 1 else caught = 0 end end");
  bridge->executeState("beatHit", {rt::Dynamic(4)});
  EXPECT_TRUE(bridge->isOpen());
  EXPECT_EQ(bridge->getVar("caught", "float"), rt::Dynamic(1.0));
  EXPECT_EQ(tracedCount("Modchart stopped"), 0);
}

TEST_F(ModchartLimitsTest, MemoryIsCountedAndRefusedBeyondTheLimit) {
  // Past 16 MB of heap every instruction meets the hook: on a slow machine
  // the wall-clock limit could come first.
  const StoppedClock clock;
  ModchartLimits limits;
  lua_State* L = limits.newState();
  ASSERT_NE(L, nullptr);
  EXPECT_GT(limits.bytesInUse(), 0u);
  luaL_openlibs(L);
  ASSERT_EQ(luaL_loadstring(L, "local t = {} for i = 1, 1e9 do t[i] = string.rep('z', 4096) .. i end"), 0);
  EXPECT_EQ(limits.call(L, 0, 0), LUA_ERRMEM);
  EXPECT_NE(limits.exceeded().find("128 MB"), std::string::npos) << limits.exceeded();
  EXPECT_LE(limits.bytesInUse(), ModchartLimits::MEMORY_LIMIT);
  lua_settop(L, 0);
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_LT(limits.bytesInUse(), size_t{1} << 20) << "the memory is given back";
  // The next call starts with a fresh budget and works.
  ASSERT_EQ(luaL_loadstring(L, "return 1 + 1"), 0);
  EXPECT_EQ(limits.call(L, 0, 1), 0);
  EXPECT_EQ(limits.exceeded(), "");
  EXPECT_EQ(lua_tonumber(L, -1), 2);
  lua_close(L);
  EXPECT_EQ(limits.bytesInUse(), 0u);
}

TEST_F(ModchartLimitsTest, AWellBehavedHookRunsEveryTimeWithinItsBudget) {
  open("count = 0 function update() for i = 1, 100000 do count = count + 1 end end");
  for (int frame = 0; frame < 200; ++frame) bridge->executeState("update", {rt::Dynamic(0.016)});
  EXPECT_TRUE(bridge->isOpen());
  EXPECT_EQ(value("count"), rt::Dynamic(2e7)) << "the budget is per call, not per script";
}

TEST_F(ModchartLimitsTest, CallsOfTheGamesFunctionsAreChargedToTheBudget) {
  const StoppedClock clock;
  open("function update(n) for i = 1, n do getHudX() end end");
  bridge->executeState("update", {rt::Dynamic(1000)});
  ASSERT_TRUE(bridge->isOpen());
  // A thousand calls at their price, and the loop's few thousand
  // instructions (counted a thousand at a time).
  EXPECT_GE(bridge->limits().spent(), 1000 * GAME_FUNCTION_UNITS);
  EXPECT_LE(bridge->limits().spent(), 1000 * GAME_FUNCTION_UNITS + 10000);
  // So a hook that calls them without end is ended by its budget, though
  // it runs few instructions of its own.
  bridge->executeState("update", {rt::Dynamic(1e9)});
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_EQ(tracedCount("Modchart stopped in update: a call of getHudX would do 50 units of work"), 1);
}

TEST_F(ModchartLimitsTest, ATweenCallbackThatNeverReturnsIsStopped) {
  open("function done() while true do end end");
  ASSERT_TRUE(lua("tweenCameraZoom(2, 0.1, 'done')").ok);
  tweens->update(0.2);
  EXPECT_FALSE(bridge->isOpen());
  EXPECT_EQ(tracedCount("Modchart stopped in done: "), 1);
}

// Every function that takes a number, given NaN or an infinity in one.
TEST_F(ModchartLimitsTest, NumbersThatAreNotFiniteAreRefusedWithOneMessageEach) {
  struct Call {
    const char* function;
    const char* arguments;
  };
  const Call calls[] = {
      {"setCamZoom", "0/0"},
      {"setHudZoom", "1/0"},
      {"setHudAngle", "-1/0"},
      {"setCamPosition", "0/0, 0"},
      {"setHudPosition", "0, 1/0"},
      {"setStrumlineY", "0/0"},
      {"setHealth", "0/0"},
      {"setActorX", "0/0, 'zovrel'"},
      {"setActorY", "1/0, 'zovrel'"},
      {"setActorAlpha", "0/0, 'zovrel'"},
      {"setActorAngle", "0/0, 'zovrel'"},
      {"setActorScale", "0/0, 'zovrel'"},
      {"setActorScaleXY", "1, 0/0, 'zovrel'"},
      {"setActorVelocityX", "0/0, 'zovrel'"},
      {"setActorAccelerationY", "1/0, 'zovrel'"},
      {"setActorDragX", "0/0, 'zovrel'"},
      {"tweenCameraZoom", "0/0, 1"},
      {"tweenCameraAngle", "1, 0/0"},
      {"tweenHudPos", "0/0, 0, 1"},
      {"tweenPos", "'zovrel', 0/0, 0, 1"},
      {"tweenAngle", "'zovrel', 1/0, 1"},
      {"tweenFadeIn", "'zovrel', 0/0, 1"},
      {"tweenFadeOut", "'zovrel', 0, 0/0"},
  };
  for (const Call& call : calls) {
    SCOPED_TRACE(call.function);
    traces.clear();
    open(std::string("function beatHit() ") + call.function + "(" + call.arguments + ") end");
    const double zoom = brindlekit::BkG::camera->zoom;
    for (int beat = 0; beat < 3; ++beat) bridge->executeState("beatHit", {rt::Dynamic(beat)});
    EXPECT_TRUE(bridge->isOpen()) << "a refused number ends the call, not the script";
    EXPECT_EQ(tracedCount(std::string(call.function) + ": argument "), 1);
    EXPECT_EQ(tracedCount("not a finite number: refused"), 1);
    EXPECT_EQ(brindlekit::BkG::camera->zoom, zoom);
    EXPECT_TRUE(std::isfinite(play->healthValue));
    EXPECT_EQ(tweens->tweens().size(), 0u) << "no tween was started";
  }
}

// A number beyond 10^15 either way means nothing on screen, and a tween's
// distance from one to another could be infinite: refused as NaN is, where
// a whole-number parameter clamps instead.
TEST_F(ModchartLimitsTest, NumbersBeyondTheLargestAreRefusedWhereWholeNumbersClamp) {
  open("");
  const double zoom = brindlekit::BkG::camera->zoom;
  const Outcome refused = lua("setCamZoom(1e300)");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("setCamZoom: argument 1 is 1e+300, beyond 1000000000000000 either way: refused"),
            std::string::npos)
      << refused.error;
  EXPECT_EQ(brindlekit::BkG::camera->zoom, zoom);
  EXPECT_FALSE(lua("tweenCameraAngle(-1e16, 1)").ok);
  EXPECT_EQ(tweens->tweens().size(), 0u);
  ASSERT_TRUE(lua("setCamZoom(1e15) setHudPosition(1e300, 0)").ok);
  EXPECT_EQ(brindlekit::BkG::camera->zoom, 1e15);
  EXPECT_EQ(play->hud->x, 2147483647);
}

TEST_F(ModchartLimitsTest, GlobalsReadBackThatAreNotFiniteAreRefusedOnce) {
  open("");
  ASSERT_TRUE(lua("cameraAngle = 0/0 followXOffset = 1/0 camHudAngle = 12").ok);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_TRUE(bridge->getVar("cameraAngle", "float").isNull());
    EXPECT_TRUE(bridge->getVar("followXOffset", "float").isNull());
    EXPECT_EQ(bridge->getVar("camHudAngle", "float"), rt::Dynamic(12.0));
  }
  EXPECT_EQ(tracedCount("Lua error in update: " + bridge->scriptFile() + ": the global cameraAngle is NaN, not a "
                        "finite number: refused"),
            1);
  EXPECT_EQ(tracedCount("the global followXOffset is Infinity, not a finite number: refused"), 1);
  EXPECT_EQ(tracedCount("not a finite number"), 2);
}

TEST_F(ModchartLimitsTest, HookErrorsAreLoggedOnceEachAndCutToAReadableLength) {
  open(R"(
n = 0
function update() n = n + 1 error('frame ' .. n) end
function beatHit() error(string.rep('x', 100000)) end
)");
  for (int frame = 0; frame < 50; ++frame) bridge->executeState("update", {});
  EXPECT_EQ(tracedCount("Lua error in update: "), static_cast<int>(ModchartState::MAX_LOGGED_ERRORS_PER_HOOK) + 1)
      << "a few different messages, then one line saying more follow";
  EXPECT_EQ(tracedCount("more errors follow"), 1);
  for (int beat = 0; beat < 5; ++beat) bridge->executeState("beatHit", {});
  ASSERT_EQ(tracedCount("Lua error in beatHit: "), 1);
  for (const std::string& line : traces) {
    EXPECT_LT(line.size(), ModchartState::MAX_LOGGED_ERROR_LENGTH + 100);
  }
  EXPECT_EQ(tracedCount("(99"), 1) << "the cut says how much was left out";
}

}  // namespace
}  // namespace beatwick::test
