#pragma once
// Building a reduced Lua environment for code that comes with data or is
// typed by hand: open the standard libraries one by one and take names out
// again, from the globals and from the list of loaded modules.
struct lua_State;

namespace brindlekit {

class BkLuaLibraries {
 public:
  BkLuaLibraries() = delete;

  using Opener = int (*)(lua_State*);

  static void open(lua_State* state, Opener opener, const char* name);
  static void removeGlobal(lua_State* state, const char* name);
  // Drops a module from the registry's list of loaded modules as well, so no
  // later door could hand it back.
  static void forgetModule(lua_State* state, const char* name);
};

}  // namespace brindlekit
