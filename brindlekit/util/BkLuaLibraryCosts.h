#pragma once
// Library functions that do work the instruction-count hook never sees:
// one call of table.sort, string.rep or string.upper runs to its end inside
// a single instruction, however large its data. Each of them is replaced by
// a guard that works out what the call will cost from its arguments (the
// bytes it makes or reads, the elements it sorts or moves) and charges that
// to the running call under BkLuaLimits before letting it run, so a call
// that would pass its budget is ended before the work is done. The pattern
// functions are charged by BkLuaPatternGuard.
struct lua_State;

namespace brindlekit {

class BkLuaLibraryCosts {
 public:
  // What one comparison of table.sort costs, in units of BkLuaLimits' budget
  // (about a Lua instruction): the library's own, and with a comparison
  // function of the script's, whose instructions are counted besides.
  static constexpr double SORT_COMPARISON_UNITS = 4;
  static constexpr double SORT_CALLBACK_UNITS = 20;
  // os.clock and os.time ask the system: about a microsecond.
  static constexpr double CLOCK_UNITS = 200;

  BkLuaLibraryCosts() = delete;

  // Replaces the functions of the state's libraries that are open (base,
  // string, table, os); a library that is not there is skipped.
  static void install(lua_State* state);

 private:
  static int charged(lua_State* state);
};

}  // namespace brindlekit
