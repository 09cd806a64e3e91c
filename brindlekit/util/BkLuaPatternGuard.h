#pragma once
// Lua's pattern matching backtracks: a pattern such as "a*a*a*b" against a
// long subject, or an unanchored ".-b" against a long one, takes time that
// grows with a power of the subject's length, inside one library call where
// no instruction hook can end it. string.find, match, gmatch and gsub are
// replaced by guards that first walk the search as the matcher will
// (BkLuaPatternSteps), counting its real steps, and stop that walk where
// the budget ends: under BkLuaLimits the running call's budget (the call
// is then ended as any limit ends it), else MAX_MATCH_STEPS (the search is
// refused with an error the script can catch). A search that fits is
// charged what it counted and then done by the library, so an ordinary
// trim or split costs its few steps a byte and many searches that each
// pass cannot add up to a stall. gsub is charged besides for the bytes it
// copies and, when its replacement is a function (or a table whose
// __index is one), for every call back into the script; gmatch is charged
// the whole walk when it is made. A plain find is charged its comparisons.
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace brindlekit {

class BkLuaPatternGuard {
 public:
  // A few hundredths of a second of matching at worst.
  static constexpr double MAX_MATCH_STEPS = 1e7;
  // What one counted step costs, in units of BkLuaLimits' budget: the
  // counting walk and the library's own search each take a step's work, a
  // few nanoseconds more than an instruction's (bench/ScriptStallBench.cpp).
  static constexpr int64_t STEP_UNITS = 3;
  // What the library calling a script function (or an __index function)
  // from inside gsub costs beyond the function's own instructions, in units
  // of BkLuaLimits' budget: about 100 ns (bench/ScriptStallBench.cpp).
  static constexpr double CALLBACK_UNITS = 30;

  BkLuaPatternGuard() = delete;

  // Replaces the four functions of the state's string table (and so the
  // strings' methods, which are the same table).
  static void install(lua_State* state);

 private:
  static int guarded(lua_State* state);
};

}  // namespace brindlekit
