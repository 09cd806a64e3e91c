/*
 * Runs console lines as Lua chunks in one state that lives as long as the interpreter, so what one
 * line assigns is there for the next. The constructor prepares the state and then hooks its
 * globals table. From then on an unknown name is looked up in the C++ maps, and a new one is
 * stored there. The registry keeps a pointer back to the interpreter, which is how the plain C
 * callbacks reach those maps. Each call of execute starts and ends with an empty Lua stack.
 */
#include "brindlekit/system/debug/console/ConsoleInterpreter.h"

#include <lua.hpp>

#include "brindlekit/system/debug/console/ConsoleLuaValues.h"
#include "brindlekit/util/BkLuaLibraries.h"
#include "brindlekit/util/BkLuaLibraryCosts.h"
#include "brindlekit/util/BkLuaPatternGuard.h"
#include "runtime/Error.h"

namespace brindlekit {

namespace {

constexpr const char* kSelfKey = "brindlekit.console.self";

// Only what computes: no files, processes, native code, loading of other
// code, or ways around the handles and the budget.
void openSandbox(lua_State* L) {
  BkLuaLibraries::open(L, luaopen_base, "");
  BkLuaLibraries::open(L, luaopen_table, LUA_TABLIBNAME);
  BkLuaLibraries::open(L, luaopen_string, LUA_STRLIBNAME);
  BkLuaLibraries::open(L, luaopen_math, LUA_MATHLIBNAME);
  // Compiled loops never meet the instruction-count hook.
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  for (const char* name : {LUA_JITLIBNAME, LUA_COLIBNAME, "dofile", "loadfile", "load", "loadstring", "require",
                           "module", "print", "collectgarbage", "gcinfo", "newproxy", "getfenv", "setfenv"}) {
    BkLuaLibraries::forgetModule(L, name);
  }
  BkLuaLimits::guardProtectedCalls(L);
  BkLuaPatternGuard::install(L);
  BkLuaLibraryCosts::install(L);
}

ConsoleInterpreter& selfOf(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kSelfKey);
  auto* self = static_cast<ConsoleInterpreter*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return *self;
}

// A name the line did not define itself: a local of earlier lines, then
// a name the console was given; anything else is an error.
int lookUpName(lua_State* L) {
  ConsoleInterpreter& self = selfOf(L);
  const char* name = lua_tostring(L, 2);
  if (name) {
    auto found = self.locals.find(name);
    if (found == self.locals.end()) found = self.variables.find(name);
    if (found != self.locals.end() && found != self.variables.end()) {
      ConsoleLuaValues::push(L, found->second);
      return 1;
    }
  }
  return luaL_error(L, "Unknown variable: %s", name ? name : "?");
}

// Assigning a name that is not a library keeps it for later lines.
int storeName(lua_State* L) {
  // Runs only for names the globals table lacks. The value goes to `locals` and never into that
  // table, so a later assignment to the same name arrives here again.
  const char* name = lua_tostring(L, 2);
  if (!name) return luaL_error(L, "Names are strings");
  rt::Dynamic value;
  try {
    value = ConsoleLuaValues::read(L, 3);
  } catch (const rt::Error& error) {
    lua_pushstring(L, error.message().c_str());
    value = rt::Dynamic();
  }
  // Table, name and value fill three slots; a fourth is the message of a failed read. It is raised
  // here, after the catch block has ended, because lua_error does not return.
  if (lua_gettop(L) > 3) return lua_error(L);
  selfOf(L).locals[name] = value;
  return 0;
}

void resolveNamesThrough(lua_State* L) {
  lua_createtable(L, 0, 2);
  lua_pushcfunction(L, lookUpName);
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, storeName);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, LUA_GLOBALSINDEX);
}

}  // namespace

ConsoleInterpreter::ConsoleInterpreter() : limits_(std::make_unique<BkLuaLimits>()) {
  state_ = limits_->newState();
  if (!state_) throw rt::Error("The console cannot start its interpreter");
  openSandbox(state_);
  lua_pushlightuserdata(state_, this);
  lua_setfield(state_, LUA_REGISTRYINDEX, kSelfKey);
  ConsoleLuaValues::install(state_, *this);
  // The hooks come last, so the setup steps above still work on a plain globals table.
  resolveNamesThrough(state_);
}

ConsoleInterpreter::~ConsoleInterpreter() {
  // Closing the state collects its handles, which releases the engine values they hold. It happens
  // in the body, while limits_, which created the state, still exists.
  if (state_) lua_close(state_);
}

rt::Dynamic ConsoleInterpreter::execute(const ConsoleExpr& expression) {
  lua_settop(state_, 0);
  // Mode "t" accepts source text only, so precompiled chunks are refused.
  if (luaL_loadbufferx(state_, expression.chunk.data(), expression.chunk.size(), "=console", "t") != 0) {
    std::string message = lua_isstring(state_, -1) ? lua_tostring(state_, -1) : "the line cannot be read";
    lua_settop(state_, 0);
    throw rt::Error("Syntax error: " + message);
  }
  if (limits_->call(state_, 0, 1) != 0) {
    std::string message = lua_isstring(state_, -1) ? lua_tostring(state_, -1) : "the line failed";
    // A spent budget replaces Lua's own error text with the limit that was hit.
    if (!limits_->exceeded().empty()) message = "The line was stopped: " + limits_->exceeded();
    lua_settop(state_, 0);
    throw rt::Error(message);
  }
  rt::Dynamic result;
  try {
    // One result was asked for, so a chunk that returns nothing leaves nil, read as null. The
    // value has to be read before the stack is cleared.
    result = ConsoleLuaValues::read(state_, -1);
  } catch (...) {
    lua_settop(state_, 0);
    throw;
  }
  lua_settop(state_, 0);
  return result;
}

void ConsoleInterpreter::invalidAccess(const std::string& field) { throw rt::Error("Invalid access to field " + field); }

}  // namespace brindlekit
