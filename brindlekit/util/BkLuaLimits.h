#pragma once
// What one call into Lua code may cost. Modcharts come with song data and
// console lines are typed by hand, so code that never returns or keeps
// allocating must not take the game with it: every call runs under an instruction budget (checked by an
// instruction-count hook) and every allocation of the script's state counts
// against a memory limit. A call that goes past either fails, and `exceeded`
// says which limit ended it, so the caller can stop the script (and the
// game goes on).
#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;
struct lua_Debug;

namespace brindlekit {

class BkLuaLimits {
 public:
  // Interpreted Lua runs some hundred million instructions a second: a
  // budget of ten million is a fraction of a second at worst, far more than
  // any frame of a real script needs.
  static constexpr int64_t INSTRUCTION_BUDGET = 10'000'000;
  static constexpr int HOOK_INTERVAL = 10'000;
  static constexpr size_t MEMORY_LIMIT = size_t{128} << 20;

  BkLuaLimits() = default;
  BkLuaLimits(const BkLuaLimits&) = delete;
  BkLuaLimits& operator=(const BkLuaLimits&) = delete;

  // A new state whose allocations are counted by this object; null when
  // even that could not be had. The object must outlive the state.
  lua_State* newState();
  // Replaces the state's pcall and xpcall (made by newState) with ones that
  // pass on a limit's error instead of catching it, so a script cannot loop
  // around the error that ends it.
  static void guardProtectedCalls(lua_State* state);
  // lua_pcall under the budget and the memory limit; the call's status.
  int call(lua_State* state, int arguments, int results);
  // Why the last call was ended by a limit ("" when none ended it).
  const std::string& exceeded() const { return exceeded_; }
  size_t bytesInUse() const { return bytesInUse_; }
  // True while a call is running (a call made now is nested in it).
  bool inCall() const { return inCall_; }

 private:
  static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
  static void countHook(lua_State* state, lua_Debug* debug);
  static int guardedProtectedCall(lua_State* state);

  int64_t executed_ = 0;
  size_t bytesInUse_ = 0;
  bool inCall_ = false;
  std::string exceeded_;
};

}  // namespace brindlekit
