// The limits one call into Lua code runs under, each met by the kind of code
// that escapes the others: a loop with few instructions but a slow clock, a
// recursion through library functions, errors caught in a loop, a message
// handler that loops, collections forced over and over, library calls whose
// work no instruction count sees, and many calls in one game step. Each ends
// the call with its own message; the state stays usable for the next call.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <string>

#include "brindlekit/util/BkLuaLibraries.h"
#include "brindlekit/util/BkLuaLibraryCosts.h"
#include "brindlekit/util/BkLuaLimits.h"
#include "brindlekit/util/BkLuaPatternGuard.h"

namespace brindlekit {
namespace {

// A clock that moves one millisecond each time it is read, so the time
// limit passes after a known number of reads whatever the machine's speed.
int clockReads = 0;
std::chrono::steady_clock::time_point tickingClock() {
  ++clockReads;
  return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockReads));
}
// A clock that never moves: only the other limits can end a call.
std::chrono::steady_clock::time_point stoppedClock() { return std::chrono::steady_clock::time_point(); }

int64_t gameStep = 0;
int64_t currentStep() { return gameStep; }

class BkLuaLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BkLuaLimits::useClock(&stoppedClock);
    L = limits.newState();
    ASSERT_NE(L, nullptr);
    BkLuaLibraries::open(L, luaopen_base, "");
    BkLuaLibraries::open(L, luaopen_table, LUA_TABLIBNAME);
    BkLuaLibraries::open(L, luaopen_string, LUA_STRLIBNAME);
    luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
    BkLuaLimits::guardProtectedCalls(L);
    BkLuaLimits::guardCollections(L);
    BkLuaPatternGuard::install(L);
    BkLuaLibraryCosts::install(L);
  }
  void TearDown() override {
    lua_close(L);
    BkLuaLimits::useClock(nullptr);
  }
  // Runs the chunk under the limits; the limit that ended it ("" if none).
  std::string run(const std::string& code) {
    EXPECT_EQ(luaL_loadstring(L, code.c_str()), 0) << code;
    const int status = limits.call(L, 0, 0);
    if (status != 0 && limits.exceeded().empty()) lastError = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
    lua_settop(L, 0);
    return limits.exceeded();
  }
  double global(const char* name) {
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }

  BkLuaLimits limits;
  lua_State* L = nullptr;
  std::string lastError;
};

TEST_F(BkLuaLimitsTest, TheTimeLimitEndsACallLongBeforeItsInstructionBudget) {
  BkLuaLimits::useClock(&tickingClock);
  clockReads = 0;
  EXPECT_EQ(run("n = 0 while true do n = n + 1 end"),
            "it ran past its budget of 200 ms and was ended by the instruction-count hook");
  // One read when the call starts, one per hook: the 201st hook is the first past the deadline.
  EXPECT_EQ(clockReads, 1 + 201);
  EXPECT_LE(global("n") * 2, 201.0 * BkLuaLimits::HOOK_INTERVAL);
  EXPECT_EQ(run("n = 1"), "") << "the next call has its own deadline";
}

TEST_F(BkLuaLimitsTest, WithALargeHeapTheClockIsReadAfterEveryInstruction) {
  // 24 MB: each concatenation copies it, in one instruction.
  ASSERT_EQ(run("big = string.rep('a', 24 * 1024 * 1024)"), "");
  ASSERT_GT(limits.bytesInUse(), BkLuaLimits::LARGE_HEAP_BYTES);
  BkLuaLimits::useClock(&tickingClock);
  clockReads = 0;
  EXPECT_EQ(run("n = 0 for i = 1, 2000 do n = n + 1 local copy = big .. 'b' end"),
            "it ran past its budget of 200 ms and was ended by the instruction-count hook");
  // A clock read after each instruction: 201 hooks are a few dozen turns of
  // the loop, not the 2,000 (48 GB copied) that a hook every 1,000 would let
  // through between two reads.
  EXPECT_EQ(clockReads, 1 + 201);
  EXPECT_LT(global("n"), 100.0);
}

TEST_F(BkLuaLimitsTest, RecursionThroughLibraryFunctionsIsEndedByTheStackBound) {
  const char* const scripts[] = {
      "local function g(s) return (s:gsub('.', function(c) return g(c .. c) end)) end g('x')",
      "local function f() table.sort({3, 2, 1}, function(a, b) f() return a < b end) end f()",
      "local function f() pcall(f) end f()",
      "local function f() xpcall(f, function(m) return m end) end f()",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    EXPECT_EQ(run(script), "it nested calls through library functions deeper than 1024 KB of stack and was ended by "
                           "the instruction-count hook");
  }
  EXPECT_EQ(run("local function f(n) if n > 0 then f(n - 1) end end f(10000)"), "")
      << "recursion in Lua itself uses the Lua stack, not the C stack";
}

TEST_F(BkLuaLimitsTest, ErrorsCaughtInALoopCostTheirShareOfTheBudget) {
  EXPECT_EQ(run("n = 0 for i = 1, 1e9 do n = n + 1 pcall(error, i) end"),
            "it ran past its budget of 10000000 Lua instructions and was ended by the instruction-count hook");
  EXPECT_LE(global("n"), static_cast<double>(BkLuaLimits::INSTRUCTION_BUDGET / BkLuaLimits::CAUGHT_ERROR_COST));
  EXPECT_GT(global("n"), 1000.0);
}

TEST_F(BkLuaLimitsTest, AMessageHandlerNeverSeesALimitsErrorButSeesTheScriptsOwn) {
  EXPECT_NE(run("handled = 0 xpcall(function() while true do end end, "
                "function(m) handled = handled + 1 while true do end end)"),
            "");
  EXPECT_EQ(global("handled"), 0);
  EXPECT_EQ(run("ok, message = xpcall(function() error('mine', 0) end, function(m) return 'handled ' .. m end)"), "");
  lua_getglobal(L, "message");
  EXPECT_STREQ(lua_tostring(L, -1), "handled mine");
  lua_pop(L, 1);
  // A handler that loops on the script's own error is still under the budget.
  EXPECT_NE(run("xpcall(function() error('mine') end, function(m) while true do end end)").find("instruction"),
            std::string::npos);
}

TEST_F(BkLuaLimitsTest, ForcedCollectionsAreBoundedPerGameStep) {
  limits.useStepStamp(&currentStep);
  gameStep = 0;
  // About 4 MB kept alive, so each full collection walks that much.
  ASSERT_EQ(run("keep = {} for i = 1, 64 do keep[i] = string.rep('k', 65536) .. i end"), "");
  ASSERT_GT(limits.bytesInUse(), size_t{4} << 20);
  // Once a step, for many steps: always within the allowance.
  for (gameStep = 1; gameStep <= 40; ++gameStep) ASSERT_EQ(run("collectgarbage()"), "") << gameStep;
  // Many in one step, spread over calls or not: the allowance runs out.
  ++gameStep;
  int calls = 0;
  std::string ended;
  while (ended.empty() && calls < 10) {
    ended = run("collectgarbage('collect')");
    ++calls;
  }
  EXPECT_EQ(ended, "its forced garbage collections walked more than 16 MB in one step");
  // Each walks at least 4 MB: the fifth at the latest passes 16 MB.
  EXPECT_GE(calls, 2);
  EXPECT_LE(calls, 5);
  ++gameStep;
  EXPECT_EQ(run("assert(collectgarbage('count') > 0)"), "");
  EXPECT_EQ(run("collectgarbage('setstepmul', 1e9)"), "");
  EXPECT_NE(lastError.find("collectgarbage(\"setstepmul\") is not available to scripts"), std::string::npos)
      << lastError;
}

TEST_F(BkLuaLimitsTest, LibraryCallsAreChargedForTheirWorkBeforeTheyRun) {
  ASSERT_EQ(run("t = {} for i = 1, 1000 do t[i] = -i end words = {'ab', 'cd', 'ef'}"), "");
  // Each line is too short to meet the instruction-count hook: what it
  // spent is what its library calls were charged.
  struct Case {
    const char* code;
    int64_t units;
  };
  const Case cases[] = {
      {"string.rep('ab', 1000)", 1 + 2000 / 4},
      {"string.rep('ab', 1000, ',')", 1 + 3000 / 4},
      {"string.rep('ab', -5)", 1},
      {"string.rep('ab', 0 / 0)", 1},  // the library makes "" of it
      {"string.rep('x', 4000):upper()", (1 + 1000) + (1 + 1000)},
      {"string.rep('x', 400):sub(-100)", (1 + 100) + (1 + 100 / 4)},
      {"string.rep('x', 400):byte(1, 10)", (1 + 100) + (1 + 10)},
      {"table.sort(t)", 1 + 1000 * 10 * 4},
      {"table.insert(t, 1, 0)", 1 + 1000},  // moves every element up
      {"table.concat(words, ',')", 3 + (1 + (3 + 6) / 4)},
      {"unpack(t, 1, 100)", 1 + 100},
      // More results than the stack takes: the library's own error, which
      // a script may catch (at the price of a caught error), not a charge
      // past the budget.
      {"pcall(unpack, t, 1, 1e9)", 1 + 65536 + BkLuaLimits::CAUGHT_ERROR_COST},
      // The steps the search really takes: from each of the 101 starts, a
      // try of "b" and a step on at every byte to the end (5,050 of them)
      // and one try at the start and at the end; a set's member tested is
      // a step besides (here its first, at every step on and every start).
      {"string.rep('a', 100):find('a-b')", (1 + 100 / 4) + BkLuaPatternGuard::STEP_UNITS * (2 * 5050 + 2 * 101)},
      {"string.rep('a', 100):find('[abc%d]-b')",
       (1 + 100 / 4) + BkLuaPatternGuard::STEP_UNITS * (3 * 5050 + 2 * 101 + 100)},
      {"string.rep('a', 100):find('ab', 1, true)", (1 + 100 / 4) + 100 * 2 / 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.code), "") << c.code;
    EXPECT_EQ(limits.spent(), c.units) << c.code;
  }
}

TEST_F(BkLuaLimitsTest, ACallPastItsBudgetIsRefusedBeforeTheWorkIsDone) {
  const char* const scripts[] = {
      "local s = string.rep('x', 2 ^ 30)",
      "ok = pcall(string.rep, 'x', 2 ^ 30) after = true",
      "local s = string.rep('x', 1e6) for i = 1, 100 do s:upper() end",
  };
  for (const char* script : scripts) {
    SCOPED_TRACE(script);
    const std::string ended = run(script);
    EXPECT_EQ(ended.rfind("a call of string.", 0), 0u) << ended;
    EXPECT_NE(ended.find(" units of work, more than the "), std::string::npos) << ended;
    EXPECT_LE(limits.spent(), BkLuaLimits::INSTRUCTION_BUDGET);
    EXPECT_LT(limits.bytesInUse(), size_t{8} << 20) << "the gigabyte was never made";
  }
  EXPECT_EQ(global("after"), 0) << "a protected call does not catch it";
  EXPECT_EQ(run("local s = string.rep('x', 1e6):upper()"), "") << "the next call has its own budget";
}

TEST_F(BkLuaLimitsTest, TheCallsOfOneStepShareItsLimit) {
  // A million turns of an empty loop: a million units, under a step's limit.
  const std::string million = "for i = 1, 1000000 do end";
  limits.useStepStamp(&currentStep);
  gameStep = 1;
  EXPECT_EQ(run(million), "");
  EXPECT_EQ(run(million), "");
  EXPECT_EQ(run(million), "it spent more than 2500000 units of work in one game step and was ended by the "
                          "instruction-count hook");
  EXPECT_LE(limits.largestStepWork(), BkLuaLimits::STEP_WORK_LIMIT + BkLuaLimits::HOOK_INTERVAL);
  // The next step starts afresh; a set-up call has only its own limits.
  gameStep = 2;
  EXPECT_EQ(run(million), "");
  ASSERT_EQ(luaL_loadstring(L, "for i = 1, 4000000 do end"), 0);
  EXPECT_EQ(limits.callAtSetUp(L, 0, 0), 0);
  // Without a game stepping (a stamp below zero) there is no step's limit.
  gameStep = -1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(run(million), "") << i;
}

TEST_F(BkLuaLimitsTest, TheCallsOfOneStepShareItsTimeLimit) {
  limits.useStepStamp(&currentStep);
  gameStep = 5;
  BkLuaLimits::useClock(&tickingClock);
  clockReads = 0;
  EXPECT_EQ(run("while true do end"), "it spent more than 40 ms in one game step and was ended by the "
                                      "instruction-count hook");
  // The start, the hooks until the 41st passes the step's 40 ms, the end.
  EXPECT_EQ(clockReads, 1 + 41 + 1);
  EXPECT_NE(run("while true do end"), "") << "the step's time is spent: the next call ends at its first hook";
  EXPECT_EQ(run("n = 1"), "") << "one too short to meet the hook still runs";
  gameStep = 6;
  EXPECT_EQ(run("for i = 1, 10000 do end"), "") << "the next step has its own time";
}

TEST_F(BkLuaLimitsTest, StepsOverTheirBudgetStopTheScriptWhenTheyRepeat) {
  // A million units: twice a step's budget, under its limit.
  const std::string million = "for i = 1, 1000000 do end";
  limits.useStepStamp(&currentStep);
  // Overruns far apart: tolerated until the song's allowance runs out.
  for (int i = 1; i < BkLuaLimits::SONG_OVERRUNS; ++i) {
    gameStep = i * BkLuaLimits::OVERRUN_WINDOW_STEPS;
    ASSERT_EQ(run(million), "") << i;
  }
  EXPECT_EQ(limits.overruns(), BkLuaLimits::SONG_OVERRUNS - 1);
  gameStep += BkLuaLimits::OVERRUN_WINDOW_STEPS;
  EXPECT_EQ(run(million), "it spent more than its budget of 500000 units of work a game step (4 ms of a 60 Hz "
                          "frame) in 20 steps of the song");
}

TEST(BkLuaLimitsOverruns, ThreeStepsOverTheBudgetWithinTheWindowStopTheScript) {
  gameStep = 1000;
  BkLuaLimits limits;
  limits.useStepStamp(&currentStep);
  lua_State* L = limits.newState();
  BkLuaLibraries::open(L, luaopen_base, "");
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  const auto overrun = [&](int64_t step) {
    gameStep = step;
    // Two calls in the step, together over its budget: one overrun.
    for (int i = 0; i < 2; ++i) {
      luaL_loadstring(L, "for i = 1, 300000 do end return 'done'");
      const int status = limits.call(L, 0, 1);
      const std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
      lua_settop(L, 0);
      if (status != 0) return result;
    }
    return std::string();
  };
  EXPECT_EQ(overrun(1000), "");
  EXPECT_EQ(overrun(1100), "");
  EXPECT_EQ(overrun(1200), "") << "the first of three is 200 steps back";
  const std::string stopped = overrun(1201);
  EXPECT_EQ(stopped, "it spent more than its budget of 500000 units of work a game step (4 ms of a 60 Hz frame) "
                     "in 3 of 120 steps")
      << "the call that ran to its end fails with the reason in place of its results";
  EXPECT_EQ(limits.exceeded(), stopped);
  EXPECT_EQ(limits.overruns(), 4);
  lua_close(L);
  gameStep = 0;
}

}  // namespace
}  // namespace brindlekit
