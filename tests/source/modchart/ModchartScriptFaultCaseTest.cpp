// The modchart fault cases in the sandbox a script runs in and under the
// limits of every call, without the rest of the game: this file also builds
// alone in a Release configuration (see CMakeLists.txt), where a C stack
// overflow is a signal that ends the process rather than a sanitizer report.
// Each script's main chunk runs, then its "update" hook a few times; the run
// must end with a limit's message or the script's own error, and closing
// the state must return. (The script that waits 180 ms on the clock in
// every hook is played in ModchartStallFaultCasesTest, under a clock that
// does not move.)
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <string>

#include "brindlekit/util/BkLuaLimits.h"
#include "source/modchart/ModchartSandbox.h"
#include "tests/runtime/FaultCases.h"

namespace {

using brindlekit::BkLuaLimits;

struct ScriptRun {
  bool loaded = false;
  int failedUpdates = 0;
  std::string limit;  // the first limit that ended a call
  std::string error;  // the first error of the script's own
};

ScriptRun runScript(const std::string& text, int updates) {
  ScriptRun run;
  BkLuaLimits limits;
  lua_State* L = limits.newState();
  if (!L) return run;
  beatwick::ModchartSandbox::open(L);
  BkLuaLimits::guardProtectedCalls(L);
  BkLuaLimits::guardCollections(L);
  const auto note = [&](int status) {
    if (status == 0) return;
    if (!limits.exceeded().empty() && run.limit.empty()) run.limit = limits.exceeded();
    if (limits.exceeded().empty() && run.error.empty()) run.error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "?";
  };
  int status = beatwick::ModchartSandbox::load(L, text, "=modchart");
  if (status == 0) status = limits.call(L, 0, 0);
  note(status);
  run.loaded = status == 0;
  lua_settop(L, 0);
  for (int i = 0; run.loaded && run.limit.empty() && i < updates; ++i) {
    lua_getglobal(L, "update");
    lua_pushnumber(L, 1.0 / 60);
    status = limits.call(L, 1, 0);
    note(status);
    run.failedUpdates += status != 0 ? 1 : 0;
    lua_settop(L, 0);
  }
  lua_close(L);
  return run;
}

// A clock that never moves: the limits that end these scripts are counts,
// which a loaded machine cannot reach sooner or later.
std::chrono::steady_clock::time_point faultCaseClock() { return std::chrono::steady_clock::time_point(); }

TEST(ModchartScriptFaultCases, EachScriptEndsWithALimitOrItsOwnError) {
  BkLuaLimits::useClock(&faultCaseClock);
  struct Case {
    const char* file;
    bool loads;
    const char* limit;  // in the limit's message; "" when none may end it
    const char* error;  // in the script's own error; "" when it has none
  };
  const Case cases[] = {
      {"modchart-gsub-recursion.lua", true, "KB of stack", ""},
      {"modchart-xpcall-handler-loops.lua", true, "instruction-count hook", ""},
      {"modchart-pcall-error-loop.lua", true, "instruction-count hook", ""},
      {"modchart-finaliser-loops-in-update.lua", true, "", "newproxy"},
      {"modchart-finaliser-loops-at-close.lua", false, "", "newproxy"},
      // Library calls that ran for seconds between two of the hook's
      // checks: charged before they run, the first past the budget ends
      // the call before its work is done.
      {"modchart-pattern-200-calls.lua", true, "a call of string.find ran past the ", ""},
      {"modchart-pattern-long-set.lua", true, "a call of string.find ran past the ", ""},
      {"modchart-pattern-every-step.lua", true, "a call of string.find ran past the ", ""},
      {"modchart-sort-200-calls.lua", true, "a call of table.sort would do 30400001 units of work", ""},
      {"modchart-rep-upper-200-calls.lua", true, "a call of string.upper would do 5000001 units of work", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ScriptRun run = runScript(faulttest::text(c.file), 3);
    EXPECT_EQ(run.loaded, c.loads);
    if (*c.limit) {
      EXPECT_NE(run.limit.find(c.limit), std::string::npos) << run.limit;
      EXPECT_EQ(run.failedUpdates, 1) << "the first call that passes a limit is the last";
    } else {
      EXPECT_EQ(run.limit, "");
    }
    if (*c.error) {
      EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
    }
  }
  BkLuaLimits::useClock(nullptr);
}

TEST(ModchartScriptFaultCases, CaughtErrorsAreCountedAgainstTheBudget) {
  // The pcall(error) loop, counting its errors: no more than the budget
  // allows at its price per caught error.
  const ScriptRun run = runScript("n = 0 function update() for i = 1, 1e9 do n = n + 1 pcall(error, i) "
                                  "if n > 10000 then error('more than the budget allows') end end end",
                                  1);
  EXPECT_NE(run.limit.find("10000000 Lua instructions"), std::string::npos) << run.limit << run.error;
  EXPECT_EQ(run.error, "");
  static_assert(BkLuaLimits::INSTRUCTION_BUDGET / BkLuaLimits::CAUGHT_ERROR_COST == 10000);
}

}  // namespace
