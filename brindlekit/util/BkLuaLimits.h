#pragma once
// What one call into Lua code may cost. Modcharts come with song data and
// console lines are typed by hand, so code that never returns, keeps
// allocating or recurses must not take the game with it. Every call runs
// under
// - an instruction budget, checked by an instruction-count hook; an error
//   caught by pcall or xpcall counts as many instructions, since unwinding
//   it costs far more than one;
// - a wall-clock limit, checked by the same hook, for time spent in library
//   functions that the instruction count does not see;
// - a bound on the C stack the call may use: a library function that calls
//   back into Lua (a string.gsub callback calling gsub again) nests C frames
//   that neither the budget nor the memory limit would stop in time;
// - a memory limit on every allocation of the script's state;
// - and, across the calls of one game step, a bound on the heap that
//   collections the script forces may walk.
// A call that goes past any of them fails, and `exceeded` says which limit
// ended it; from then on every instruction of that call fails, so the
// caller can stop the script (and the game goes on).
#include <chrono>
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
  // Often enough that a recursion through C functions is seen within a few
  // hundred levels, rare enough to cost nothing measurable.
  static constexpr int HOOK_INTERVAL = 1'000;
  static constexpr int64_t CAUGHT_ERROR_COST = 1'000;
  static constexpr std::chrono::milliseconds TIME_LIMIT{200};
  // The game runs scripts on its main thread (8 MB of stack): a call may use
  // one of them, and the hook sees it before a few hundred more levels.
  static constexpr size_t C_STACK_LIMIT = size_t{1} << 20;
  static constexpr size_t MEMORY_LIMIT = size_t{128} << 20;
  // A full collection walks the whole heap: forced ones may walk this much
  // per game step (a few milliseconds).
  static constexpr size_t FORCED_COLLECTION_BYTES_PER_STEP = size_t{16} << 20;

  using Clock = std::chrono::steady_clock::time_point (*)();
  // Which game step a call belongs to; calls of the same step share the
  // allowance for forced collections. Without one every outermost call is
  // a step of its own.
  using StepStamp = int64_t (*)();

  BkLuaLimits() = default;
  BkLuaLimits(const BkLuaLimits&) = delete;
  BkLuaLimits& operator=(const BkLuaLimits&) = delete;

  // The clock the time limit reads: the steady clock unless a test gives
  // its own (null gives the steady clock back).
  static void useClock(Clock clock);
  void useStepStamp(StepStamp stamp) { stepStamp_ = stamp; }

  // A new state whose allocations are counted by this object; null when
  // even that could not be had. The object must outlive the state.
  lua_State* newState();
  // Replaces the state's pcall and xpcall (made by newState) with ones that
  // pass on a limit's error instead of catching it, so a script cannot loop
  // around the error that ends it, and never hand that error to a script's
  // message handler.
  static void guardProtectedCalls(lua_State* state);
  // Replaces collectgarbage with one that charges forced collections to the
  // step's allowance and leaves the collector's pace alone.
  static void guardCollections(lua_State* state);
  // lua_pcall under the limits; the call's status.
  int call(lua_State* state, int arguments, int results);
  // Why the last call was ended by a limit ("" when none ended it).
  const std::string& exceeded() const { return exceeded_; }
  size_t bytesInUse() const { return bytesInUse_; }
  // True while a call is running (a call made now is nested in it).
  bool inCall() const { return inCall_; }

 private:
  static BkLuaLimits& of(lua_State* state);
  static void* allocate(void* self, void* block, size_t oldSize, size_t newSize);
  static void countHook(lua_State* state, lua_Debug* debug);
  static int guardedProtectedCall(lua_State* state);
  static int guardedMessageHandler(lua_State* state);
  static int guardedCollect(lua_State* state);
  using Message = std::string (*)();
  // The message of the limit the running call has passed, or null.
  Message limitPassed(const void* frame) const;
  // Records the reason and makes every further instruction fail.
  void stop(lua_State* state, std::string reason);
  int raise(lua_State* state) const;

  int64_t executed_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
  const void* entryFrame_ = nullptr;
  StepStamp stepStamp_ = nullptr;
  int64_t callsMade_ = 0;
  int64_t collectionStep_ = -1;
  size_t collectedThisStep_ = 0;
  size_t bytesInUse_ = 0;
  bool inCall_ = false;
  std::string exceeded_;
};

}  // namespace brindlekit
