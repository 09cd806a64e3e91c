#pragma once
// What one call into Lua code may cost. Modcharts come with song data and
// console lines are typed by hand, so code that never returns, keeps
// allocating or recurses must not take the game with it. Every call runs
// under
// - a budget of work in units of about one Lua instruction: instructions
//   are counted by an instruction-count hook; an error caught by pcall or
//   xpcall counts as many, since unwinding it costs far more than one; and
//   library functions whose work no instruction count sees (a pattern
//   search, a sort, a long string made) are charged for it before they run
//   (`charge`: BkLuaLibraryCosts, BkLuaPatternGuard), so the sum is known
//   in units, whatever the machine's speed;
// - a wall-clock limit, checked by the same hook, for time spent where no
//   unit is counted (the game's own functions a script calls);
// - a bound on the C stack the call may use: a library function that calls
//   back into Lua (a string.gsub callback calling gsub again) nests C frames
//   that neither the budget nor the memory limit would stop in time;
// - a memory limit on every allocation of the script's state;
// - and, across the calls of one game step, a bound on the heap that
//   collections the script forces may walk.
// A call that goes past any of them fails, and `exceeded` says which limit
// ended it; from then on every instruction of that call fails, so the
// caller can stop the script (and the game goes on).
//
// Given a step stamp (the game's fixed steps), the calls of one step also
// share a step's limits, so that many calls that each stay under their own
// cannot stall a frame: past STEP_WORK_LIMIT or STEP_TIME_LIMIT the call
// is ended as above. A step whose calls spend more than STEP_WORK_BUDGET is
// an overrun: one now and then is tolerated (a script's busy moment), but
// OVERRUNS_TO_STOP of them within OVERRUN_WINDOW_STEPS steps, or
// SONG_OVERRUNS over the life of the object (one song), end the call that
// makes the last one, as a limit does: where it passes the step's budget
// when the hook or a charge sees it (so the error names the line), else as
// it returns. A call made with callAtSetUp (a
// script's main chunk) is bound by its own limits only.
//
// The figures: one unit costs 1.5 to 6.5 ns for each kind of work charged
// (bench/ScriptStallBench.cpp, on a busy machine), so the call's budget is
// 15 to 65 ms, a step's budget 1 to 3 ms and a step's limit 4 to 16 ms.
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
  // budget of ten million units is a fraction of a second at worst, far
  // more than any frame of a real script needs.
  static constexpr int64_t INSTRUCTION_BUDGET = 10'000'000;
  // Per game step. The game steps and draws 120 times a second; a script
  // may take 4 ms of a 60 Hz frame (16.7 ms), so 2 ms of each 8.3 ms step:
  // 500,000 units, at the 3 to 5 ns a unit of most kinds of work costs on
  // the machine the game is measured on (bench/ScriptStallBench.cpp).
  // A step past five times that, or past 40 ms of script time, is a stall
  // the player sees: the call is ended at once.
  static constexpr int64_t STEP_WORK_BUDGET = 500'000;
  static constexpr int64_t STEP_WORK_LIMIT = 5 * STEP_WORK_BUDGET;
  static constexpr std::chrono::milliseconds STEP_TIME_LIMIT{40};
  // Library work on bytes (copying, converting, comparing) is charged a
  // unit for this many of them.
  static constexpr double BYTES_PER_UNIT = 4;
  static constexpr int OVERRUNS_TO_STOP = 3;
  static constexpr int64_t OVERRUN_WINDOW_STEPS = 120;
  static constexpr int SONG_OVERRUNS = 20;
  // Often enough that a recursion through C functions is seen within a few
  // hundred levels, rare enough to cost nothing measurable.
  static constexpr int HOOK_INTERVAL = 1'000;
  // With this much of the heap in use, one instruction (a concatenation or
  // comparison of long strings) may handle megabytes that no unit counts:
  // from then on the hook runs after every instruction, so the clock is
  // read between any two of them.
  static constexpr size_t LARGE_HEAP_BYTES = size_t{16} << 20;
  // An instruction then costs about ten times as much (the hook's call and
  // its clock read), and is charged so.
  static constexpr int64_t HOOKED_INSTRUCTION_UNITS = 10;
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
  // allowance for forced collections and the step's limits. Without one
  // every outermost call is a step of its own for collections and has no
  // step's limits; neither has a call made while the stamp is below zero
  // (no game is stepping).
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
  // lua_pcall under the limits; the call's status. When the call ends
  // with its step's overruns repeated, it fails with that reason although
  // the code itself returned.
  int call(lua_State* state, int arguments, int results);
  // The same outside any step's limits: for code run once while the song is
  // set up.
  int callAtSetUp(lua_State* state, int arguments, int results);
  // Charges a library function's work to the running call before it is
  // done; when that would pass a limit, the call is ended with a message
  // naming the function and this does not return. Does nothing for a state
  // not made by newState or outside a call.
  static void charge(lua_State* state, double units, const char* function);
  // The units the running call may still spend (its own budget and its
  // step's limit), or -1 for a state not made by newState or outside a call:
  // work counted as it is done (a pattern search) stops there.
  static int64_t unitsLeft(lua_State* state);
  // Ends the running call for work that was stopped as it passed the units
  // left, with a message naming the function; does not return under a call.
  static void ranPast(lua_State* state, const char* function);
  // The work the last call spent, in units.
  int64_t spent() const { return executed_; }
  // The most work the calls of one step spent, and the steps that overran.
  int64_t largestStepWork() const { return largestStepWork_; }
  int overruns() const { return overruns_; }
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
  // The message when the running call's step has just become the overrun
  // that repeats them, or null.
  Message overrunStops() const;
  static BkLuaLimits* find(lua_State* state);
  int runCall(lua_State* state, int arguments, int results, bool stepped);
  // Starts a new step's accounting when the stamp moved on.
  void enterStep(int64_t step);
  // Adds the finished call to its step; the overrun message when the
  // step's overruns are now repeated, else "".
  std::string finishStepCall(std::chrono::steady_clock::duration spent);
  // Records the reason and makes every further instruction fail.
  void stop(lua_State* state, std::string reason);
  int raise(lua_State* state) const;

  int64_t executed_ = 0;
  lua_State* callState_ = nullptr;  // the state of the running call
  int hookInterval_ = HOOK_INTERVAL;
  std::chrono::steady_clock::time_point deadline_{};
  const void* entryFrame_ = nullptr;
  StepStamp stepStamp_ = nullptr;
  bool stepped_ = false;  // the running call shares its step's limits
  bool stepDeadline_ = false;  // the deadline is the step's, not the call's
  int64_t workStep_ = -1;
  int64_t stepWork_ = 0;  // spent by the step's earlier calls
  std::chrono::steady_clock::duration stepTime_{};
  bool stepOverran_ = false;
  int64_t largestStepWork_ = 0;
  int overruns_ = 0;
  int64_t recentOverruns_[OVERRUNS_TO_STOP] = {};  // steps of the last overruns, oldest first
  int64_t callsMade_ = 0;
  int64_t collectionStep_ = -1;
  size_t collectedThisStep_ = 0;
  size_t bytesInUse_ = 0;
  bool inCall_ = false;
  std::string exceeded_;
};

}  // namespace brindlekit
