#include "brindlekit/util/BkLuaLibraryCosts.h"

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

#include "brindlekit/util/BkLuaLimits.h"

namespace brindlekit {

namespace {

constexpr double B = BkLuaLimits::BYTES_PER_UNIT;

double lengthAt(lua_State* L, int index) {
  size_t length = 0;
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) lua_tolstring(L, index, &length);
  return static_cast<double>(length);
}

double numberAt(lua_State* L, int index, double fallback) {
  return lua_isnumber(L, index) ? lua_tonumber(L, index) : fallback;
}

double tableLength(lua_State* L, int index) {
  return lua_type(L, index) == LUA_TTABLE ? static_cast<double>(lua_objlen(L, index)) : 0.0;
}

// How many elements from i to j are (a count of indices, never negative).
double span(double from, double to) { return to >= from ? to - from + 1 : 0.0; }

// The length of string.sub(s, i, j), by the library's rules for negative
// and out-of-range indices.
double sliceLength(double length, double from, double to) {
  if (from < 0) from = std::max(length + from + 1, 1.0);
  if (from == 0) from = 1;
  if (to < 0) to = length + to + 1;
  to = std::min(to, length);
  return span(from, to);
}

double repCost(lua_State* L) {
  const double count = numberAt(L, 2, 0);
  return count <= 0 ? 1 : 1 + (lengthAt(L, 1) + lengthAt(L, 3)) * count / B;
}

double copyCost(lua_State* L) { return 1 + lengthAt(L, 1) / B; }

double subCost(lua_State* L) { return 1 + sliceLength(lengthAt(L, 1), numberAt(L, 2, 1), numberAt(L, 3, -1)) / B; }

// byte and unpack push their results on the stack, which refuses more
// than this many with an error of the library's own: no more is charged.
constexpr double kMostResults = 65536;

double byteCost(lua_State* L) {
  const double from = numberAt(L, 2, 1);
  return 1 + std::min(sliceLength(lengthAt(L, 1), from, numberAt(L, 3, from)), kMostResults);
}

double argumentCountCost(lua_State* L) { return 1 + lua_gettop(L); }

double formatCost(lua_State* L) {
  // "%q" writes up to four bytes for one; a number takes a few dozen.
  double bytes = lengthAt(L, 1);
  for (int i = 2; i <= lua_gettop(L); ++i) bytes += lua_type(L, i) == LUA_TSTRING ? 4 * lengthAt(L, i) : 32;
  return 1 + bytes / B;
}

double printCost(lua_State* L) {
  double bytes = 0;
  for (int i = 1; i <= lua_gettop(L); ++i) bytes += lua_type(L, i) == LUA_TSTRING ? lengthAt(L, i) : 32;
  return 1 + lua_gettop(L) + bytes / B;
}

double sortCost(lua_State* L) {
  const double n = tableLength(L, 1);
  const double perComparison = lua_isnoneornil(L, 2) ? BkLuaLibraryCosts::SORT_COMPARISON_UNITS
                                                     : BkLuaLibraryCosts::SORT_CALLBACK_UNITS;
  return 1 + n * std::ceil(std::log2(n + 1)) * perComparison;
}

// insert, remove and maxn walk or move the array part. (Where the engine
// writes one of them in Lua, as it does remove, foreach and foreachi, it is
// no C function and is left alone: its instructions are counted.)
double walkCost(lua_State* L) { return 1 + tableLength(L, 1); }

double unpackCost(lua_State* L) {
  const double from = numberAt(L, 2, 1);
  return 1 + std::min(span(from, numberAt(L, 3, tableLength(L, 1))), kMostResults);
}

double clockCost(lua_State*) { return BkLuaLibraryCosts::CLOCK_UNITS; }

double tonumberCost(lua_State* L) { return 1 + lengthAt(L, 1) / B; }

// concat's cost is the length of what it makes: the elements are counted
// first (charged, so a huge range is refused before it is walked), then
// their lengths summed, as the library will meet them.
double concatCost(lua_State* L) {
  if (lua_type(L, 1) != LUA_TTABLE) return 1;
  const double from = numberAt(L, 3, 1);
  const double to = numberAt(L, 4, tableLength(L, 1));
  const double count = span(from, to);
  BkLuaLimits::charge(L, count, "table.concat");
  double bytes = lengthAt(L, 2) * count;
  for (double i = from; i <= to; ++i) {
    if (i < INT_MIN || i > INT_MAX) break;  // no array index: the library refuses it
    lua_rawgeti(L, 1, static_cast<int>(i));
    const bool text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER;
    if (text) bytes += lengthAt(L, -1);
    lua_pop(L, 1);
    // The library stops at the first element that is no text, with an error.
    if (!text) break;
  }
  return 1 + bytes / B;
}

using Cost = double (*)(lua_State*);

struct Charged {
  const char* library;  // "" for the base functions
  const char* name;
  const char* fullName;
  int firstArgument;  // the type the first argument must have, or LUA_TNONE
  Cost cost;
};

const Charged kCharged[] = {
    {LUA_STRLIBNAME, "rep", "string.rep", LUA_TSTRING, &repCost},
    {LUA_STRLIBNAME, "upper", "string.upper", LUA_TSTRING, &copyCost},
    {LUA_STRLIBNAME, "lower", "string.lower", LUA_TSTRING, &copyCost},
    {LUA_STRLIBNAME, "reverse", "string.reverse", LUA_TSTRING, &copyCost},
    {LUA_STRLIBNAME, "sub", "string.sub", LUA_TSTRING, &subCost},
    {LUA_STRLIBNAME, "byte", "string.byte", LUA_TSTRING, &byteCost},
    {LUA_STRLIBNAME, "char", "string.char", LUA_TNONE, &argumentCountCost},
    {LUA_STRLIBNAME, "format", "string.format", LUA_TSTRING, &formatCost},
    {LUA_TABLIBNAME, "sort", "table.sort", LUA_TTABLE, &sortCost},
    {LUA_TABLIBNAME, "concat", "table.concat", LUA_TTABLE, &concatCost},
    {LUA_TABLIBNAME, "insert", "table.insert", LUA_TTABLE, &walkCost},
    {LUA_TABLIBNAME, "remove", "table.remove", LUA_TTABLE, &walkCost},
    {LUA_TABLIBNAME, "maxn", "table.maxn", LUA_TTABLE, &walkCost},
    {LUA_TABLIBNAME, "foreach", "table.foreach", LUA_TTABLE, &walkCost},
    {LUA_TABLIBNAME, "foreachi", "table.foreachi", LUA_TTABLE, &walkCost},
    {"", "unpack", "unpack", LUA_TTABLE, &unpackCost},
    {"", "tonumber", "tonumber", LUA_TNONE, &tonumberCost},
    {"", "print", "print", LUA_TNONE, &printCost},
    {LUA_OSLIBNAME, "clock", "os.clock", LUA_TNONE, &clockCost},
    {LUA_OSLIBNAME, "time", "os.time", LUA_TNONE, &clockCost},
};

// The table a library's functions are in (the globals for the base
// functions) pushed, or false when that library is not open.
bool pushLibrary(lua_State* L, const char* library) {
  if (*library == '\0') {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    return true;
  }
  lua_getfield(L, LUA_GLOBALSINDEX, library);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace

int BkLuaLibraryCosts::charged(lua_State* L) {
  const Charged& entry = kCharged[static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)))];
  // Checked here so the message names the function: called from this
  // guard, the library's own check could not tell its name.
  const int first = lua_type(L, 1);
  const bool fits = entry.firstArgument == LUA_TNONE || first == entry.firstArgument ||
                    (entry.firstArgument == LUA_TSTRING && first == LUA_TNUMBER);
  if (!fits) {
    return luaL_error(L, "bad argument #1 to '%s' (%s expected, got %s)", entry.name,
                      lua_typename(L, entry.firstArgument), lua_typename(L, first));
  }
  BkLuaLimits::charge(L, entry.cost(L), entry.fullName);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

void BkLuaLibraryCosts::install(lua_State* L) {
  for (size_t k = 0; k < sizeof kCharged / sizeof kCharged[0]; ++k) {
    const Charged& entry = kCharged[k];
    if (!pushLibrary(L, entry.library)) continue;
    lua_getfield(L, -1, entry.name);
    if (!lua_iscfunction(L, -1)) {
      lua_pop(L, 2);
      continue;
    }
    lua_pushinteger(L, static_cast<lua_Integer>(k));
    lua_pushcclosure(L, &BkLuaLibraryCosts::charged, 2);
    lua_setfield(L, -2, entry.name);
    lua_pop(L, 1);
  }
}

}  // namespace brindlekit
