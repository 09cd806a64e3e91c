/*
 * Opens and removes Lua libraries through the state's stack, whose height each helper leaves
 * unchanged.
 */
#include "brindlekit/util/BkLuaLibraries.h"

#include <lua.hpp>

namespace brindlekit {

void BkLuaLibraries::open(lua_State* L, Opener opener, const char* name) {
  lua_pushcfunction(L, opener);
  lua_pushstring(L, name);
  // Not a protected call: an opener's error propagates to the caller.
  lua_call(L, 1, 0);
}

void BkLuaLibraries::removeGlobal(lua_State* L, const char* name) {
  lua_pushnil(L);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

void BkLuaLibraries::forgetModule(lua_State* L, const char* name) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    // With nil on top, the table sits at -2.
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
  removeGlobal(L, name);
}

}  // namespace brindlekit
