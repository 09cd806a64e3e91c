#include "source/modchart/ModchartSandbox.h"

#include <lua.hpp>

#include "brindlekit/util/BkLuaLibraries.h"
#include "brindlekit/util/BkLuaLibraryCosts.h"
#include "brindlekit/util/BkLuaPatternGuard.h"

namespace beatwick {

using brindlekit::BkLuaLibraries;
using brindlekit::BkLuaLibraryCosts;
using brindlekit::BkLuaPatternGuard;

namespace {

// Replaces the os table by one holding only time and clock.
void reduceOs(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
  lua_createtable(L, 0, 2);
  for (const char* kept : {"time", "clock"}) {
    lua_getfield(L, -2, kept);
    lua_setfield(L, -2, kept);
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_GLOBALSINDEX, LUA_OSLIBNAME);
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  if (lua_istable(L, -1)) {
    lua_pushvalue(L, -2);
    lua_setfield(L, -2, LUA_OSLIBNAME);
  }
  lua_pop(L, 3);
}

}  // namespace

void ModchartSandbox::open(lua_State* L) {
  BkLuaLibraries::open(L, luaopen_base, "");
  BkLuaLibraries::open(L, luaopen_table, LUA_TABLIBNAME);
  BkLuaLibraries::open(L, luaopen_string, LUA_STRLIBNAME);
  BkLuaLibraries::open(L, luaopen_math, LUA_MATHLIBNAME);
  BkLuaLibraries::open(L, luaopen_os, LUA_OSLIBNAME);
  // Compiled code never reaches the instruction-count hook that ends a
  // script running past its budget, so scripts run in the interpreter only.
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  BkLuaLibraries::forgetModule(L, LUA_JITLIBNAME);
  // The base library brings coroutines along in this engine.
  BkLuaLibraries::forgetModule(L, LUA_COLIBNAME);
  reduceOs(L);
  BkLuaPatternGuard::install(L);
  BkLuaLibraryCosts::install(L);
  for (const char* name : {"dofile", "loadfile", "load", "loadstring", "require", "module", "newproxy"}) {
    BkLuaLibraries::removeGlobal(L, name);
  }
}

int ModchartSandbox::load(lua_State* L, std::string_view text, const std::string& chunkName) {
  return luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t");
}

}  // namespace beatwick
