// The limits one call into Lua code runs under, each met by the kind of code
// that escapes the others: a loop with few instructions but a slow clock, a
// recursion through library functions, errors caught in a loop, a message
// handler that loops, and collections forced over and over. Each ends the
// call with its own message; the state stays usable for the next call.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <string>

#include "brindlekit/util/BkLuaLibraries.h"
#include "brindlekit/util/BkLuaLimits.h"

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

}  // namespace
}  // namespace brindlekit
