#include "brindlekit/util/BkLuaLimits.h"

#include <lua.hpp>

#include <cstdlib>

namespace brindlekit {

namespace {

std::string budgetMessage() {
  return "it ran past its budget of " + std::to_string(BkLuaLimits::INSTRUCTION_BUDGET) +
         " Lua instructions and was ended by the instruction-count hook";
}

std::string memoryMessage() {
  return "it asked for more than " + std::to_string(BkLuaLimits::MEMORY_LIMIT >> 20) + " MB of memory";
}

}  // namespace

lua_State* BkLuaLimits::newState() { return lua_newstate(&BkLuaLimits::allocate, this); }

void* BkLuaLimits::allocate(void* self, void* block, size_t oldSize, size_t newSize) {
  auto& limits = *static_cast<BkLuaLimits*>(self);
  if (newSize == 0) {
    std::free(block);
    limits.bytesInUse_ -= oldSize;
    return nullptr;
  }
  // Refused only inside a protected call: outside one the engine has no
  // way to report the failure but to end the process. What the game pushes
  // between calls is small.
  const size_t after = limits.bytesInUse_ - oldSize + newSize;
  if (limits.inCall_ && newSize > oldSize && after > MEMORY_LIMIT) {
    if (limits.exceeded_.empty()) limits.exceeded_ = memoryMessage();
    return nullptr;
  }
  void* grown = std::realloc(block, newSize);
  if (grown) limits.bytesInUse_ = after;
  return grown;
}

void BkLuaLimits::countHook(lua_State* L, lua_Debug*) {
  void* self = nullptr;
  lua_getallocf(L, &self);
  auto& limits = *static_cast<BkLuaLimits*>(self);
  limits.executed_ += HOOK_INTERVAL;
  if (limits.executed_ <= INSTRUCTION_BUDGET) return;
  if (limits.exceeded_.empty()) {
    limits.exceeded_ = budgetMessage();
    // From now on every instruction fails, so a script that catches the
    // error with pcall cannot keep looping around it.
    lua_sethook(L, &BkLuaLimits::countHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "%s", limits.exceeded_.c_str());
}

void BkLuaLimits::guardProtectedCalls(lua_State* L) {
  for (const char* name : {"pcall", "xpcall"}) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushcclosure(L, &BkLuaLimits::guardedProtectedCall, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

int BkLuaLimits::guardedProtectedCall(lua_State* L) {
  // The library's own pcall never raises; called plainly it leaves its
  // status and results on the stack.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  void* self = nullptr;
  lua_getallocf(L, &self);
  const auto& limits = *static_cast<const BkLuaLimits*>(self);
  if (!limits.exceeded_.empty()) luaL_error(L, "%s", limits.exceeded_.c_str());
  return lua_gettop(L);
}

int BkLuaLimits::call(lua_State* L, int arguments, int results) {
  // A call made while another is running (a game function the script
  // called calling back into it) spends the outer call's budget.
  if (inCall_) return lua_pcall(L, arguments, results, 0);
  executed_ = 0;
  exceeded_.clear();
  inCall_ = true;
  lua_sethook(L, &BkLuaLimits::countHook, LUA_MASKCOUNT, HOOK_INTERVAL);
  const int status = lua_pcall(L, arguments, results, 0);
  lua_sethook(L, nullptr, 0, 0);
  inCall_ = false;
  return status;
}

}  // namespace brindlekit
