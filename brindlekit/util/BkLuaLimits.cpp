#include "brindlekit/util/BkLuaLimits.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brindlekit {

namespace {

BkLuaLimits::Clock clock = &std::chrono::steady_clock::now;

std::string budgetMessage() {
  return std::string("it ran past its budget of ") + std::to_string(BkLuaLimits::INSTRUCTION_BUDGET) +
         " Lua instructions and was ended by the instruction-count hook";
}

std::string timeMessage() {
  return std::string("it ran past its budget of ") + std::to_string(BkLuaLimits::TIME_LIMIT.count()) +
         " ms and was ended by the instruction-count hook";
}

std::string stackMessage() {
  return std::string("it nested calls through library functions deeper than ") +
         std::to_string(BkLuaLimits::C_STACK_LIMIT >> 10) +
         " KB of stack and was ended by the instruction-count hook";
}

std::string chargeMessage(const char* function, double units, int64_t left) {
  const std::string amount = units < 1e18 ? std::to_string(static_cast<int64_t>(units)) : "more than 10^18";
  return "a call of " + std::string(function) + " would do " + amount +
         " units of work, more than the " + std::to_string(left) + " its budget had left (" +
         std::to_string(BkLuaLimits::INSTRUCTION_BUDGET) + " a call, " + std::to_string(BkLuaLimits::STEP_WORK_LIMIT) +
         " a game step)";
}

std::string stepWorkMessage() {
  return "it spent more than " + std::to_string(BkLuaLimits::STEP_WORK_LIMIT) +
         " units of work in one game step and was ended by the instruction-count hook";
}

std::string stepTimeMessage() {
  return "it spent more than " + std::to_string(BkLuaLimits::STEP_TIME_LIMIT.count()) +
         " ms in one game step and was ended by the instruction-count hook";
}

std::string overrunMessage(bool inTheSong) {
  const std::string budget = "more than its budget of " + std::to_string(BkLuaLimits::STEP_WORK_BUDGET) +
                             " units of work a game step (4 ms of a 60 Hz frame)";
  if (inTheSong) return "it spent " + budget + " in " + std::to_string(BkLuaLimits::SONG_OVERRUNS) + " steps of the song";
  return "it spent " + budget + " in " + std::to_string(BkLuaLimits::OVERRUNS_TO_STOP) + " of " +
         std::to_string(BkLuaLimits::OVERRUN_WINDOW_STEPS) + " steps";
}

// Built by appends: GCC 12 warns falsely about a literal put before a long
// temporary string once this is inlined.
std::string collectionMessage() {
  std::string message = "its forced garbage collections walked more than ";
  message += std::to_string(BkLuaLimits::FORCED_COLLECTION_BYTES_PER_STEP >> 20);
  message += " MB in one step";
  return message;
}

std::string memoryMessage() {
  return "it asked for more than " + std::to_string(BkLuaLimits::MEMORY_LIMIT >> 20) + " MB of memory";
}

size_t stackUsed(const void* entry, const void* here) {
  const auto top = reinterpret_cast<uintptr_t>(entry);
  const auto now = reinterpret_cast<uintptr_t>(here);
  // The stack grows down on every platform the game runs on.
  return top > now ? top - now : 0;
}

}  // namespace

void BkLuaLimits::useClock(Clock replacement) { clock = replacement ? replacement : &std::chrono::steady_clock::now; }

lua_State* BkLuaLimits::newState() { return lua_newstate(&BkLuaLimits::allocate, this); }

BkLuaLimits& BkLuaLimits::of(lua_State* L) {
  void* self = nullptr;
  lua_getallocf(L, &self);
  return *static_cast<BkLuaLimits*>(self);
}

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
  if (!grown) return nullptr;
  limits.bytesInUse_ = after;
  if (limits.inCall_ && after > LARGE_HEAP_BYTES && limits.hookInterval_ != 1 && limits.exceeded_.empty()) {
    limits.hookInterval_ = 1;
    lua_sethook(limits.callState_, &BkLuaLimits::countHook, LUA_MASKCOUNT, 1);
  }
  return grown;
}

BkLuaLimits* BkLuaLimits::find(lua_State* L) {
  void* self = nullptr;
  if (lua_getallocf(L, &self) != &BkLuaLimits::allocate) return nullptr;
  return static_cast<BkLuaLimits*>(self);
}

BkLuaLimits::Message BkLuaLimits::limitPassed(const void* frame) const {
  if (executed_ > INSTRUCTION_BUDGET) return &budgetMessage;
  if (stepped_ && stepWork_ + executed_ > STEP_WORK_LIMIT) return &stepWorkMessage;
  if (clock() > deadline_) return stepDeadline_ ? &stepTimeMessage : &timeMessage;
  if (stackUsed(entryFrame_, frame) > C_STACK_LIMIT) return &stackMessage;
  return nullptr;
}

void BkLuaLimits::stop(lua_State* L, std::string reason) {
  if (!exceeded_.empty()) return;
  exceeded_ = std::move(reason);
  // From now on every instruction fails, so a script that catches the
  // error with pcall cannot keep looping around it.
  lua_sethook(L, &BkLuaLimits::countHook, LUA_MASKCOUNT, 1);
}

int BkLuaLimits::raise(lua_State* L) const { return luaL_error(L, "%s", exceeded_.c_str()); }

void BkLuaLimits::countHook(lua_State* L, lua_Debug*) {
  BkLuaLimits& limits = of(L);
  limits.executed_ += limits.hookInterval_ == 1 ? HOOKED_INSTRUCTION_UNITS : limits.hookInterval_;
  if (limits.exceeded_.empty()) {
    const Message passed = limits.limitPassed(__builtin_frame_address(0));
    if (!passed) return;
    limits.stop(L, passed());
  }
  limits.raise(L);
}

void BkLuaLimits::charge(lua_State* L, double units, const char* function) {
  BkLuaLimits* limits = find(L);
  if (!limits || !limits->inCall_) return;
  if (!limits->exceeded_.empty()) limits->raise(L);
  // A cost worked out from arguments that are not numbers (NaN) is the
  // library's to refuse; it does no work for them.
  if (std::isnan(units)) units = 1;
  // Work that would pass a budget is refused before any of it is done, so
  // the sums never leave the budgets' range.
  int64_t left = INSTRUCTION_BUDGET - limits->executed_;
  if (limits->stepped_) left = std::min(left, STEP_WORK_LIMIT - limits->stepWork_ - limits->executed_);
  if (!(units <= static_cast<double>(left))) {
    limits->stop(L, chargeMessage(function ? function : "a library function", units, std::max<int64_t>(left, 0)));
    limits->raise(L);
  }
  limits->executed_ += static_cast<int64_t>(units);
}

void BkLuaLimits::guardProtectedCalls(lua_State* L) {
  for (const char* name : {"pcall", "xpcall"}) {
    lua_getfield(L, LUA_GLOBALSINDEX, name);
    if (!lua_isfunction(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushboolean(L, std::strcmp(name, "xpcall") == 0);
    lua_pushcclosure(L, &BkLuaLimits::guardedProtectedCall, 2);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

int BkLuaLimits::guardedProtectedCall(lua_State* L) {
  BkLuaLimits& limits = of(L);
  // A message handler runs where the error was raised; for a limit's error
  // that is inside the count hook, where no further hook fires, so the
  // script's handler must never see it.
  if (lua_toboolean(L, lua_upvalueindex(2)) && lua_isfunction(L, 2)) {
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &BkLuaLimits::guardedMessageHandler, 1);
    lua_replace(L, 2);
  }
  // The library's own pcall never raises; called plainly it leaves its
  // status and results on the stack.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  if (limits.exceeded_.empty() && lua_gettop(L) > 0 && !lua_toboolean(L, 1)) {
    limits.executed_ += CAUGHT_ERROR_COST;
    if (limits.executed_ > INSTRUCTION_BUDGET) limits.stop(L, budgetMessage());
  }
  if (!limits.exceeded_.empty()) return limits.raise(L);
  return lua_gettop(L);
}

int BkLuaLimits::guardedMessageHandler(lua_State* L) {
  if (!of(L).exceeded_.empty()) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

void BkLuaLimits::guardCollections(lua_State* L) {
  lua_getfield(L, LUA_GLOBALSINDEX, "collectgarbage");
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, &BkLuaLimits::guardedCollect, 1);
  lua_setfield(L, LUA_GLOBALSINDEX, "collectgarbage");
}

int BkLuaLimits::guardedCollect(lua_State* L) {
  BkLuaLimits& limits = of(L);
  const char* option = luaL_optstring(L, 1, "collect");
  const bool forced = std::strcmp(option, "collect") == 0 || std::strcmp(option, "step") == 0;
  // The pace settings could make every allocation walk the whole heap.
  if (!forced && std::strcmp(option, "count") != 0) {
    return luaL_error(L, "collectgarbage(\"%s\") is not available to scripts", option);
  }
  if (forced) {
    const int64_t step = limits.stepStamp_ ? limits.stepStamp_() : limits.callsMade_;
    if (step != limits.collectionStep_) {
      limits.collectionStep_ = step;
      limits.collectedThisStep_ = 0;
    }
    limits.collectedThisStep_ += limits.bytesInUse_;
    if (limits.collectedThisStep_ > FORCED_COLLECTION_BYTES_PER_STEP) {
      limits.stop(L, collectionMessage());
      return limits.raise(L);
    }
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int BkLuaLimits::call(lua_State* L, int arguments, int results) {
  // A stamp below zero: no game is stepping, and no step's limits apply.
  return runCall(L, arguments, results, !inCall_ && stepStamp_ && stepStamp_() >= 0);
}

int BkLuaLimits::callAtSetUp(lua_State* L, int arguments, int results) { return runCall(L, arguments, results, false); }

void BkLuaLimits::enterStep(int64_t step) {
  if (step == workStep_) return;
  workStep_ = step;
  stepWork_ = 0;
  stepTime_ = {};
  stepOverran_ = false;
}

std::string BkLuaLimits::finishStepCall(std::chrono::steady_clock::duration spent) {
  stepWork_ += executed_;
  stepTime_ += spent;
  if (stepWork_ > largestStepWork_) largestStepWork_ = stepWork_;
  if (stepOverran_ || stepWork_ <= STEP_WORK_BUDGET) return "";
  stepOverran_ = true;
  ++overruns_;
  for (int i = 0; i + 1 < OVERRUNS_TO_STOP; ++i) recentOverruns_[i] = recentOverruns_[i + 1];
  recentOverruns_[OVERRUNS_TO_STOP - 1] = workStep_;
  if (overruns_ >= SONG_OVERRUNS) return overrunMessage(true);
  if (overruns_ >= OVERRUNS_TO_STOP && workStep_ - recentOverruns_[0] < OVERRUN_WINDOW_STEPS) {
    return overrunMessage(false);
  }
  return "";
}

int BkLuaLimits::runCall(lua_State* L, int arguments, int results, bool stepped) {
  // A call made while another is running (a game function the script
  // called calling back into it) spends the outer call's budget.
  if (inCall_) return lua_pcall(L, arguments, results, 0);
  executed_ = 0;
  ++callsMade_;
  const auto started = clock();
  deadline_ = started + TIME_LIMIT;
  stepped_ = stepped;
  stepDeadline_ = false;
  if (stepped_) {
    enterStep(stepStamp_());
    const auto stepDeadline = started + (STEP_TIME_LIMIT - stepTime_);
    stepDeadline_ = stepDeadline < deadline_;
    if (stepDeadline_) deadline_ = stepDeadline;
  }
  entryFrame_ = __builtin_frame_address(0);
  exceeded_.clear();
  inCall_ = true;
  callState_ = L;
  hookInterval_ = bytesInUse_ > LARGE_HEAP_BYTES ? 1 : HOOK_INTERVAL;
  const int base = lua_gettop(L) - arguments - 1;
  // A step already past its work limit ends the call at its first hook.
  lua_sethook(L, &BkLuaLimits::countHook, LUA_MASKCOUNT, hookInterval_);
  int status = lua_pcall(L, arguments, results, 0);
  lua_sethook(L, nullptr, 0, 0);
  inCall_ = false;
  callState_ = nullptr;
  if (!stepped_) return status;
  const std::string overran = finishStepCall(clock() - started);
  stepped_ = false;
  if (overran.empty() || !exceeded_.empty()) return status;
  // The code ended, but its step made the overruns repeated: the call
  // fails as if a limit had ended it, its results replaced by the reason.
  exceeded_ = overran;
  if (status == 0) {
    lua_settop(L, base);
    lua_pushstring(L, exceeded_.c_str());
    status = LUA_ERRRUN;
  }
  return status;
}

}  // namespace brindlekit
