#pragma once
// The bridge between a song's Lua modchart and the running play.
//
// createModchartState opens a sandboxed Lua state (ModchartSandbox), runs the
// song's "data/<song folder>/modchart.lua", publishes the game's values as Lua
// globals and registers the 95 functions a script may call. The play then
// sets globals, calls the script's hooks by name and reads globals back until
// it calls die. Only one bridge is open at a time: opening a new one closes
// the one still open.
//
// A script that cannot be read, does not compile or whose main chunk fails is
// reported in the window's alert, the bridge stays closed and the game goes
// back to the main menu. Every message names the file that ran (the mod's
// file when a mod replaces the song's script), and errors of the registered
// functions carry the calling line, as the Lua library's own do; the play
// is told of failures (ModchartPlay::showFailure) to show the first one. An error inside a hook ends only that call: it is logged with the
// hook's name (each message once, cut to a readable length) and play goes on.
// A hook the script does not define is skipped silently. A call that passes
// one of its limits (ModchartLimits: work, time, C stack, memory, forced
// collections per step, a game step's share, repeated overruns of it) stops
// the script for good with one message naming the hook; the song goes on
// without it. The play's globals are read
// and written raw, so no script code runs outside a call. Numbers
// a script hands the game (arguments and globals read back) must be finite
// and within ModchartArgs::MAX_NUMBER: others are refused with a message. A
// global the game reads back is read only as a number, a flag or a short
// text: anything else is refused (once per global, as an error of the
// update hook), so the read costs nothing the script could make large.
// Arguments are read by the value, each charged to the call (LuaValues). While the bridge is closed
// every operation does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/tweens/BkTween.h"
#include "runtime/Dynamic.h"
#include "source/modchart/ModchartFunction.h"
#include "source/modchart/ModchartLimits.h"
#include "source/modchart/ModchartPlay.h"
#include "source/play/PlayModchart.h"

struct lua_State;

namespace beatwick {

class ModchartState : public PlayModchart {
 public:
  static constexpr const char* ALERT_TITLE = "Vesto Engine Modcharts";
  static constexpr size_t MAX_ARGUMENTS = 5;
  // Longer error messages are cut in the log; a hook logs at most this many
  // different ones.
  static constexpr size_t MAX_LOGGED_ERROR_LENGTH = 500;
  static constexpr size_t MAX_LOGGED_ERRORS_PER_HOOK = 8;
  // A global the game reads back as a number or flag is read only as long
  // as a number's text can be.
  static constexpr size_t MAX_GLOBAL_TEXT = 64;

  // Sprites made by the running script, by the id it chose.
  static std::map<std::string, rt::Ref<brindlekit::BkSprite>, std::less<>> luaSprites;

  // Opens a bridge for the play (closing any bridge still open) and runs the
  // song's script; the result is closed when the script failed.
  static rt::Ref<ModchartState> createModchartState(ModchartPlay& play);
  // The same for a play view the bridge keeps for its own lifetime.
  static rt::Ref<ModchartState> createModchartState(std::unique_ptr<ModchartPlay> play);
  // The open bridge, or null.
  static ModchartState* current();
  // Every registered function, in registration order.
  static ModchartFunctionList functions();
  // The globals set at creation, in the order they are set.
  static std::vector<std::pair<const char*, double>> initialGlobals(ModchartPlay& play);

  ~ModchartState() override;

  bool isOpen() const override { return lua_ != nullptr; }
  lua_State* state() const { return lua_; }
  ModchartPlay& play() const { return *play_; }
  // What the script's calls spent, kept after the bridge closes.
  const ModchartLimits& limits() const { return *limits_; }

  // Calls the hook; the error message when it failed, else "".
  std::string executeState(std::string_view name, rt::Args args);
  void executeState(std::string_view name, std::initializer_list<rt::Dynamic> args) override {
    executeState(name, rt::Args(args.begin(), args.size()));
  }
  // Calls the script's global function with the arguments; the status of the
  // call (0 when it succeeded), or null while closed.
  rt::Dynamic callLua(std::string_view name, rt::Args args, std::string_view type = {});
  rt::Dynamic callLua(std::string_view name, std::initializer_list<rt::Dynamic> args) {
    return callLua(name, rt::Args(args.begin(), args.size()));
  }
  // Sets a global to a number (a flag as 1 or 0).
  void setVar(std::string_view name, double value);
  void setVar(std::string_view name, bool value) { setVar(name, value ? 1.0 : 0.0); }
  // A flag gives 1 or 0, a number itself, anything else 0.
  void setVar(std::string_view name, const rt::Dynamic& value) override;
  // A global read back as the type asked for ("float", "int", "bool"); null when nil or closed.
  rt::Dynamic getVar(std::string_view name, std::string_view type) override;
  // The text on top of the stack (null unless a string or number), popped.
  static std::optional<std::string> getLuaErrorMessage(lua_State* state);
  // Closes the state and stops the tweens the script started.
  void die() override;

  rt::Dynamic convert(const rt::Dynamic& value, std::string_view type) const;
  // The object a script names: "zovrel", "tolp", "duvessa", a script sprite,
  // a receptor by index, else the play's field of that name; null if none.
  rt::Dynamic getActorByName(std::string_view id);
  std::string makeLuaSprite(const std::string& imageName, const std::string& spriteId, bool behindCharacters);
  void changeTolpCharacter(const std::string& id);
  void changeZovrelCharacter(const std::string& id);
  rt::Dynamic getPropertyByName(std::string_view id);

  // The script's file as messages name it: the mod's file when a mod
  // replaces the song's script, else the pack's.
  const std::string& scriptFile() const { return scriptFile_; }

  // The folder script images are read from: "<working dir>/assets/data/<song folder>".
  std::string imageFolder() const;
  // Keeps a tween the script started, so die can stop it.
  void keepTween(const rt::Ref<brindlekit::BkTween>& tween);
  // Changes with every bridge opened, so a late callback can tell its bridge is gone.
  uint64_t generation() const { return generation_; }

 private:
  explicit ModchartState(ModchartPlay& play);

  static rt::Ref<ModchartState> openFor(ModchartPlay& play, std::unique_ptr<ModchartPlay> owned);
  bool open();
  void reportFailure(const std::string& message);
  void registerFunctions();
  void publishReceptors();
  void logHookError(std::string_view name, const std::string& message);
  // Ends the script after a limit stopped the call `name`.
  void stopOverLimit(std::string_view name);
  // "<file>:<line>" where a limit stopped the script, or the file alone.
  std::string stopLocation() const;
  static void pushError(lua_State* state, std::string_view message);
  int protectedCall(int arguments, int results, bool atSetUp = false);
  // The function every call runs in, and its message handler, kept in the
  // state's registry.
  void makeErrorLocator();
  static int callLocatingErrors(lua_State* state);
  // The message handler: puts "<file>:<line>: " of the innermost script
  // line before a message that names no place.
  static int locateError(lua_State* state);
  // Logs, once per global, that a global read back was no number the game
  // can take (`what` it was instead).
  void refuseGlobal(std::string_view name, const std::string& what);
  void changeCharacter(ModchartPlay::Role role, const std::string& id);
  enum class Dispatched { Done, Failed, OverBudget };
  static int dispatch(lua_State* state);
  static Dispatched dispatchInto(lua_State* state, int& results);

  ModchartPlay* play_;
  std::unique_ptr<ModchartPlay> ownedPlay_;
  lua_State* lua_ = nullptr;
  std::string scriptFile_;
  int callerRef_ = -1;
  int handlerRef_ = -1;
  int innerStatus_ = 0;
  uint64_t generation_ = 0;
  std::vector<rt::Ref<brindlekit::BkTween>> tweens_;
  std::unordered_map<std::string, std::string> lastHookErrors_;
  std::unordered_map<std::string, std::vector<std::string>> loggedHookErrors_;
  std::vector<std::string> refusedGlobals_;
  std::unique_ptr<ModchartLimits> limits_ = std::make_unique<ModchartLimits>();
};

}  // namespace beatwick
