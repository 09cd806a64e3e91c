#include "brindlekit/util/BkLuaPatternGuard.h"

#include <lua.hpp>

#include <algorithm>
#include <cstring>

#include "brindlekit/util/BkLuaLimits.h"
#include "brindlekit/util/BkLuaPatternSteps.h"

namespace brindlekit {

namespace {

// Which of the guarded functions an upvalue names, and how it matches.
struct Guarded {
  const char* name;
  BkLuaPatternSteps::Walk walk;
  bool mayBePlain;  // a fourth argument true makes it a plain search
  const char* fullName;
};

constexpr Guarded kGuarded[] = {{"find", BkLuaPatternSteps::Walk::Once, true, "string.find"},
                                 {"match", BkLuaPatternSteps::Walk::Once, false, "string.match"},
                                 {"gmatch", BkLuaPatternSteps::Walk::Iterate, false, "string.gmatch"},
                                 {"gsub", BkLuaPatternSteps::Walk::EveryMatch, false, "string.gsub"}};

// Where find and match start: their third argument, counted from the end
// when negative, as the library reads it.
size_t startOf(lua_State* L, size_t length) {
  lua_Integer init = lua_isnumber(L, 3) ? lua_tointeger(L, 3) : 1;
  if (init < 0) init += static_cast<lua_Integer>(length) + 1;
  if (init < 1) return 0;
  return std::min(static_cast<size_t>(init - 1), length);
}

// gsub's replacement calls back into the script for every match: a
// function, or a table whose __index is one.
bool callsBack(lua_State* L) {
  if (lua_type(L, 3) == LUA_TFUNCTION) return true;
  if (lua_type(L, 3) != LUA_TTABLE || !lua_getmetatable(L, 3)) return false;
  lua_pushliteral(L, "__index");
  lua_rawget(L, -2);
  const bool function = lua_type(L, -1) == LUA_TFUNCTION;
  lua_pop(L, 2);
  return function;
}

// A find whose pattern has none of these is a plain search, as the
// library does it.
bool hasSpecials(const char* pattern) { return std::strpbrk(pattern, "^$*+?.([%-") != nullptr; }

}  // namespace

int BkLuaPatternGuard::guarded(lua_State* L) {
  const Guarded& kind = kGuarded[static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)))];
  size_t length = 0;
  size_t patternLength = 0;
  for (int argument = 1; argument <= 2; ++argument) {
    if (lua_type(L, argument) == LUA_TSTRING || lua_type(L, argument) == LUA_TNUMBER) continue;
    return luaL_error(L, "bad argument #%d to '%s' (string expected, got %s)", argument, kind.name,
                      lua_typename(L, lua_type(L, argument)));
  }
  const char* subject = lua_tolstring(L, 1, &length);
  const char* pattern = lua_tolstring(L, 2, &patternLength);
  const bool plain = kind.mayBePlain && (lua_toboolean(L, 4) || !hasSpecials(pattern));
  // A plain search compares the pattern at every position.
  double work = static_cast<double>(length) * static_cast<double>(std::max<size_t>(patternLength, 1)) /
                BkLuaLimits::BYTES_PER_UNIT;
  if (!plain) {
    // The search is walked first, counting its steps, and stopped where
    // the running call's budget ends: what it costs is then known before
    // the library does it.
    const int64_t left = BkLuaLimits::unitsLeft(L);
    const auto most = static_cast<int64_t>(MAX_MATCH_STEPS);
    const int64_t budget = left < 0 ? most : std::min(left / STEP_UNITS, most);
    const bool gsub = std::strcmp(kind.name, "gsub") == 0;
    const BkLuaPatternSteps::Result counted = BkLuaPatternSteps::count(
        std::string_view(subject, length), std::string_view(pattern, patternLength), kind.walk,
        kind.walk == BkLuaPatternSteps::Walk::Once ? startOf(L, length) : 0,
        gsub && lua_isnumber(L, 4) ? static_cast<int64_t>(lua_tointeger(L, 4)) : -1, budget);
    if (counted.malformed) {
      BkLuaLimits::charge(L, static_cast<double>(counted.steps * STEP_UNITS), kind.fullName);
      return luaL_error(L, "%s", counted.malformed);
    }
    if (counted.overBudget) {
      if (left >= 0 && budget == left / STEP_UNITS) BkLuaLimits::ranPast(L, kind.fullName);
      return luaL_error(L, "string.%s: the pattern could backtrack too long on a subject of %d bytes", kind.name,
                        static_cast<int>(length));
    }
    work = static_cast<double>(counted.steps * STEP_UNITS);
    if (gsub && callsBack(L)) work += static_cast<double>(counted.matches) * CALLBACK_UNITS;
  }
  // gsub copies the subject and may put its replacement text at every
  // position of it.
  if (std::strcmp(kind.name, "gsub") == 0) {
    size_t replacementLength = 0;
    if (lua_type(L, 3) == LUA_TSTRING) lua_tolstring(L, 3, &replacementLength);
    work += (static_cast<double>(length) + 1) * (static_cast<double>(replacementLength) + 1) /
            BkLuaLimits::BYTES_PER_UNIT;
  }
  BkLuaLimits::charge(L, work, kind.fullName);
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
