#pragma once
// Lua's pattern matcher backtracks: "a*a*a*…b" against a run of "a"s, or an
// unanchored "a*b" against a long one, takes time that grows with a power
// of the subject's length, inside one library call where no instruction
// hook can end it. string.find, match, gmatch and gsub are replaced by
// guards that estimate that power before matching: every quantified item
// ("*", "+", "-") may span the whole subject, a "?" doubles the tries, and
// an unanchored pattern is tried from every position, and each step may
// test a character against the pattern's longest set, member by member. A
// call whose estimate passes MAX_MATCH_STEPS is refused with an error the
// script can catch; a plain find, or a pattern without quantifiers, is
// never refused. Under BkLuaLimits every call is first charged its
// estimate, so a search past the budget the call has left (always less
// than MAX_MATCH_STEPS) ends the call as any limit does, and many searches
// that each pass cannot add up to a stall.
#include <cstddef>
#include <string_view>

struct lua_State;

namespace brindlekit {

class BkLuaPatternGuard {
 public:
  // About a tenth of a second of matching at worst.
  static constexpr double MAX_MATCH_STEPS = 1e8;

  BkLuaPatternGuard() = delete;

  // Replaces the four functions of the state's string table (and so the
  // strings' methods, which are the same table).
  static void install(lua_State* state);
  // The estimated worst number of steps of matching `pattern` against a
  // subject of `length` bytes, once (find, match) or at every position
  // (gmatch, gsub: `everyPosition`).
  static double worstSteps(std::string_view pattern, size_t length, bool everyPosition);

 private:
  static int guarded(lua_State* state);
};

}  // namespace brindlekit
