#include "brindlekit/util/BkLuaPatternGuard.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>

#include "brindlekit/util/BkLuaLimits.h"

namespace brindlekit {

namespace {

// Which of the guarded functions an upvalue names, and how it matches.
struct Guarded {
  const char* name;
  bool everyPosition;  // tries the pattern from every position of the subject
  bool mayBePlain;     // a fourth argument true makes it a plain search
  const char* fullName;
};

constexpr Guarded kGuarded[] = {{"find", false, true, "string.find"},
                                 {"match", false, false, "string.match"},
                                 {"gmatch", true, false, "string.gmatch"},
                                 {"gsub", true, false, "string.gsub"}};

// Skips one single-character class at `i`: ".", "%x", "[set]" or a
// character; returns the index after it. `tests` becomes what testing one
// character against it costs: 1, or a set's number of members, which the
// matcher walks one by one for every character.
size_t skipClass(std::string_view p, size_t i, double& tests) {
  tests = 1;
  if (p[i] == '%') return i + 2;
  if (p[i] != '[') return i + 1;
  size_t j = i + 1;
  if (j < p.size() && p[j] == '^') ++j;
  // As the matcher reads a set: its first member is taken whatever it is
  // (so "[]]" holds "]"), "%" takes the character after it along.
  double members = 0;
  do {
    if (j >= p.size()) return p.size();
    ++members;
    if (p[j++] == '%') {
      ++j;
    } else if (j + 1 < p.size() && p[j] == '-' && p[j + 1] != ']') {
      j += 2;  // a range is one test
    }
  } while (j < p.size() && p[j] != ']');
  tests = std::max(members, 1.0);
  return j + 1;
}

}  // namespace

double BkLuaPatternGuard::worstSteps(std::string_view p, size_t length, bool everyPosition) {
  const double span = static_cast<double>(length) + 1;
  double steps = 1;
  double dearestTest = 1;
  size_t i = 0;
  const bool anchored = !p.empty() && p[0] == '^';
  if (anchored) ++i;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '(' || c == ')') {
      ++i;
      continue;
    }
    // %bxy walks the subject once and %f[set] tests one position: neither
    // is a choice the matcher goes back to.
    if (c == '%' && i + 1 < p.size() && p[i + 1] == 'b') {
      i += 4;
      continue;
    }
    double tests = 1;
    if (c == '%' && i + 1 < p.size() && p[i + 1] == 'f') {
      i = i + 2 < p.size() ? skipClass(p, i + 2, tests) : p.size();
      continue;
    }
    i = skipClass(p, i, tests);
    dearestTest = std::max(dearestTest, tests);
    if (i < p.size() && (p[i] == '*' || p[i] == '+' || p[i] == '-')) {
      steps *= span;
      ++i;
    } else if (i < p.size() && p[i] == '?') {
      steps *= 2;
      ++i;
    }
    if (steps * dearestTest > MAX_MATCH_STEPS) return steps * dearestTest;
  }
  if (!anchored || everyPosition) steps *= span;
  // Every step of the search may be a test against the dearest class.
  return steps * dearestTest;
}

int BkLuaPatternGuard::guarded(lua_State* L) {
  const Guarded& kind = kGuarded[static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)))];
  size_t length = 0;
  size_t patternLength = 0;
  for (int argument = 1; argument <= 2; ++argument) {
    if (lua_type(L, argument) == LUA_TSTRING || lua_type(L, argument) == LUA_TNUMBER) continue;
    return luaL_error(L, "bad argument #%d to '%s' (string expected, got %s)", argument, kind.name,
                      lua_typename(L, lua_type(L, argument)));
  }
  lua_tolstring(L, 1, &length);
  const char* pattern = lua_tolstring(L, 2, &patternLength);
  const bool plain = kind.mayBePlain && lua_toboolean(L, 4);
  // A plain search compares the pattern at every position.
  double work = static_cast<double>(length) * static_cast<double>(std::max<size_t>(patternLength, 1)) /
                BkLuaLimits::BYTES_PER_UNIT;
  if (!plain) work = worstSteps(std::string_view(pattern, patternLength), length, kind.everyPosition);
  // gsub copies the subject and may put its replacement text at every
  // position of it.
  if (std::strcmp(kind.name, "gsub") == 0) {
    size_t replacementLength = 0;
    if (lua_type(L, 3) == LUA_TSTRING) lua_tolstring(L, 3, &replacementLength);
    work += (static_cast<double>(length) + 1) * (static_cast<double>(replacementLength) + 1) /
            BkLuaLimits::BYTES_PER_UNIT;
  }
  // Charged before the matcher starts, as no hook reaches inside it: under
  // BkLuaLimits a search past the budget left ends the call here.
  BkLuaLimits::charge(L, work, kind.fullName);
  if (!plain && work > MAX_MATCH_STEPS) {
    return luaL_error(L, "string.%s: the pattern could backtrack too long on a subject of %d bytes", kind.name,
                      static_cast<int>(length));
  }
  // The other arguments are the library's to check.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void BkLuaPatternGuard::install(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  for (size_t k = 0; k < sizeof kGuarded / sizeof kGuarded[0]; ++k) {
    lua_getfield(L, -1, kGuarded[k].name);
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(k));
    lua_pushcclosure(L, &BkLuaPatternGuard::guarded, 2);
    lua_setfield(L, -2, kGuarded[k].name);
  }
  lua_pop(L, 1);
}

}  // namespace brindlekit
