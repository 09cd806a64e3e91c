#include "source/modchart/ModchartState.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/BkAssets.h"
#include "display/BitmapData.h"
#include "host/Application.h"
#include "host/Assets.h"
#include "host/Image.h"
#include "host/Window.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/SafePath.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/modchart/LuaValues.h"
#include "source/modchart/ModchartActorFunctions.h"
#include "source/modchart/ModchartCameraFunctions.h"
#include "source/modchart/ModchartNoteFunctions.h"
#include "source/modchart/ModchartSandbox.h"
#include "source/modchart/ModchartTweenFunctions.h"
#include "source/modchart/ModchartWindowFunctions.h"
#include "source/settings/SaveValue.h"
#include "source/shell/LoadingState.h"
#include "source/shell/ModLoader.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

std::map<std::string, rt::Ref<BkSprite>, std::less<>> ModchartState::luaSprites;

namespace {

ModchartState* openBridge = nullptr;
uint64_t bridgesOpened = 0;

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>()(name); }
};

// The process-wide callback table: registered Lua name to its body.
std::unordered_map<std::string, ModchartFunction::Body, NameHash, std::equal_to<>>& callbacks() {
  static std::unordered_map<std::string, ModchartFunction::Body, NameHash, std::equal_to<>> table;
  return table;
}

std::string text(const ModchartArgs& args, size_t index) { return args.text(index).value_or(""); }

rt::Dynamic makeSprite(ModchartState& bridge, const ModchartArgs& args) {
  if (!args.text(1)) throw rt::Error("makeSprite: the sprite needs an id");
  return rt::Dynamic(bridge.makeLuaSprite(text(args, 0), *args.text(1), args.flag(2)));
}

rt::Dynamic changeTolp(ModchartState& bridge, const ModchartArgs& args) {
  bridge.changeTolpCharacter(text(args, 0));
  return rt::Dynamic();
}

rt::Dynamic changeZovrel(ModchartState& bridge, const ModchartArgs& args) {
  bridge.changeZovrelCharacter(text(args, 0));
  return rt::Dynamic();
}

rt::Dynamic getProperty(ModchartState& bridge, const ModchartArgs& args) {
  return bridge.getPropertyByName(text(args, 0));
}

constexpr std::array<ModchartFunction, 4> bridgeFunctions{{
    {"makeSprite", &makeSprite},
    {"changeTolpCharacter", &changeTolp},
    {"changeZovrelCharacter", &changeZovrel},
    {"getProperty", &getProperty},
}};

std::vector<ModchartFunction> buildFunctionList() {
  std::vector<ModchartFunction> list;
  for (ModchartFunctionList group :
       {ModchartFunctionList(bridgeFunctions), ModchartCameraFunctions::functions(),
        ModchartNoteFunctions::functions(), ModchartActorFunctions::functions(),
        ModchartWindowFunctions::functions(), ModchartTweenFunctions::functions()}) {
    list.insert(list.end(), group.begin(), group.end());
  }
  return list;
}

void alert(const std::string& message) {
  host::Application* application = host::Application::current();
  if (application && application->window()) {
    application->window()->alert(message, ModchartState::ALERT_TITLE);
  } else {
    RT_TRACE(std::string(ModchartState::ALERT_TITLE) + ": " + message);
  }
}

std::string errorText(lua_State* L, int index) {
  size_t length = 0;
  const char* message = lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER
                            ? lua_tolstring(L, index, &length)
                            : nullptr;
  return message ? std::string(message, length) : std::string("(error object is not a string)");
}

rt::Ref<display::BitmapData> readPng(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw rt::Error("cannot open " + path);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return brindlekit::BkAssets::bitmapFromImage(*host::Image::decodePng(bytes, path));
}

}  // namespace

ModchartState::ModchartState(ModchartPlay& play) : play_(&play) {}

ModchartState::~ModchartState() { die(); }

ModchartState* ModchartState::current() { return openBridge; }

ModchartFunctionList ModchartState::functions() {
  static const std::vector<ModchartFunction> list = buildFunctionList();
  return list;
}

std::vector<std::pair<const char*, double>> ModchartState::initialGlobals(ModchartPlay& play) {
  const double scrollSpeed = SaveValue::number("scrollSpeed");
  brindlekit::BkCamera* game = BkG::camera.get();
  brindlekit::BkCamera* hud = play.camHUD();
  BkSprite* strumLine = play.strumLine();
  return {
      {"difficulty", play.storyDifficulty()},
      {"bpm", Conductor::bpm},
      {"scrollspeed", scrollSpeed == 1 ? play.chartSpeed() : scrollSpeed},
      {"fpsCap", SaveValue::number("fpsCap")},
      {"downscroll", SaveValue::isTrue("downscroll") ? 1 : 0},
      {"curStep", 0},
      {"curBeat", 0},
      {"crochet", Conductor::stepCrochet},
      {"safeZoneOffset", Conductor::safeZoneOffset},
      {"hudZoom", hud ? hud->zoom : 0},
      {"cameraZoom", game ? game->zoom : 0},
      {"cameraAngle", game ? game->angle : 0},
      {"camHudAngle", hud ? hud->angle : 0},
      {"followXOffset", 0},
      {"followYOffset", 0},
      {"showOnlyStrums", 0},
      {"strumLine1Visible", 1},
      {"strumLine2Visible", 1},
      {"screenWidth", BkG::width},
      {"screenHeight", BkG::height},
      {"windowWidth", BkG::width},
      {"windowHeight", BkG::height},
      {"hudWidth", hud ? hud->width : 0},
      {"hudHeight", hud ? hud->height : 0},
      {"mustHit", 0},
      {"strumLineY", strumLine ? strumLine->y : 0},
  };
}

rt::Ref<ModchartState> ModchartState::createModchartState(ModchartPlay& play) { return openFor(play, nullptr); }

rt::Ref<ModchartState> ModchartState::createModchartState(std::unique_ptr<ModchartPlay> play) {
  ModchartPlay& view = *play;
  return openFor(view, std::move(play));
}

rt::Ref<ModchartState> ModchartState::openFor(ModchartPlay& play, std::unique_ptr<ModchartPlay> owned) {
  if (openBridge) openBridge->die();
  // Script sprites belong to the play that made them; a new bridge starts
  // without the old play's sprites (and without keeping them alive).
  luaSprites.clear();
  rt::Ref<ModchartState> bridge(new ModchartState(play));
  bridge->ownedPlay_ = std::move(owned);
  bridge->open();
  return bridge;
}

bool ModchartState::open() {
  RT_TRACE("opening a lua state (because we are cool :))");
  // Forced collections and the script's share of a frame are bounded per
  // game step, across all the hooks of that step.
  limits_->useStepStamp([]() -> int64_t { return BkG::game ? BkG::game->steps : -1; });
  lua_ = limits_->newState();
  if (!lua_) {
    reportFailure("not enough memory for a Lua state");
    return false;
  }
  openBridge = this;
  generation_ = ++bridgesOpened;
  ModchartSandbox::open(lua_);
  ModchartLimits::guardProtectedCalls(lua_);
  ModchartLimits::guardCollections(lua_);
  makeErrorLocator();
  RT_TRACE(std::string("Lua version: ") + LUA_VERSION);
  RT_TRACE(std::string("LuaJIT version: ") + LUAJIT_VERSION);

  std::string script;
  const std::string id = Paths::lua(play_->songFolder() + "/modchart");
  // Messages name the file that runs: a mod's replacement when there is one.
  const std::string replacement = ModLoader::replacementShown(host::Assets::getPath(id));
  std::string library, inLibrary;
  host::Assets::splitId(id, library, inLibrary);
  // The pack's libraries lie in the game's folder: the path inside one is
  // where a player finds the file.
  scriptFile_ = replacement.empty() ? inLibrary : replacement;
  try {
    script = host::Assets::getText(id);
  } catch (const rt::Error& error) {
    reportFailure(scriptFile_ + ": " + error.message());
    return false;
  }
  if (ModchartSandbox::load(lua_, script, "@" + scriptFile_) != 0) {
    reportFailure(errorText(lua_, -1));
    return false;
  }
  // Run once at set-up: only the call's own limits, none of a play step's.
  if (protectedCall(0, LUA_MULTRET, true) != 0) {
    if (!limits_->exceeded().empty()) {
      stopOverLimit("the script's main chunk");
      return false;
    }
    reportFailure(errorText(lua_, -1));
    return false;
  }
  lua_settop(lua_, 0);

  for (const auto& [name, value] : initialGlobals(*play_)) setVar(name, value);
  registerFunctions();
  publishReceptors();
  return true;
}

void ModchartState::reportFailure(const std::string& message) {
  alert("LUA COMPILE ERROR:\n" + message);
  die();
  // Music goes on; the play's own screen switch (a transitionable state)
  // fades out first and then hands over to the menu.
  if (PlayModchart::mainMenu) {
    BkG::switchState(LoadingState::getNextState(PlayModchart::mainMenu(), false, play_->storyWeek()));
  }
}

void ModchartState::registerFunctions() {
  for (const ModchartFunction& function : functions()) {
    callbacks().insert_or_assign(function.name, function.body);
    lua_pushstring(lua_, function.name);
    lua_pushstring(lua_, function.name);
    lua_pushcclosure(lua_, &ModchartState::dispatch, 1);
    lua_rawset(lua_, LUA_GLOBALSINDEX);
  }
}

void ModchartState::publishReceptors() {
  for (int32_t i = 0; i < play_->receptorCount(); ++i) {
    BkSprite* receptor = play_->receptor(i);
    if (!receptor) continue;
    const std::string index = std::to_string(i);
    RT_TRACE(rt::Dynamic::floatToString(receptor->x) + " " + rt::Dynamic::floatToString(receptor->y) + " " +
             rt::Dynamic::floatToString(receptor->angle) + " | strum" + index);
    setVar("defaultStrum" + index + "X", std::floor(receptor->x));
    setVar("defaultStrum" + index + "Y", std::floor(receptor->y));
    setVar("defaultStrum" + index + "Angle", std::floor(receptor->angle));
    RT_TRACE("Adding strum" + index);
  }
}

std::string ModchartState::executeState(std::string_view name, rt::Args args) {
  if (!lua_) return "";
  const rt::Dynamic status = callLua(name, args);
  if (!status.isInt() || status.asInt() == 0) return "";
  auto found = lastHookErrors_.find(std::string(name));
  return found == lastHookErrors_.end() ? "" : found->second;
}

rt::Dynamic ModchartState::callLua(std::string_view name, rt::Args args, std::string_view type) {
  if (!lua_) return rt::Dynamic();
  lua_State* L = lua_;
  const int top = lua_gettop(L);
  if (!lua_checkstack(L, static_cast<int>(args.size()) + 2)) return rt::Dynamic(LUA_ERRMEM);
  // Globals are read and written raw: a metatable the script gave the
  // globals table would otherwise run its code outside any call's limits.
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isnil(L, -1)) {
    // A hook the script does not define: skipped without a word.
    lua_settop(L, top);
    return convert(rt::Dynamic(LUA_ERRRUN), type);
  }
  for (const rt::Dynamic& arg : args) LuaValues::push(L, arg);
  // The start hook runs once as the countdown begins, like the main chunk.
  const int arguments = static_cast<int>(args.size());
  const int status = protectedCall(arguments, 1, name == "start");
  // A nested call leaves the stopping to the outermost one: the state
  // cannot be closed while an outer call still runs in it.
  if (status != 0 && lua_ == L && !limits_->exceeded().empty() && !limits_->inCall()) {
    stopOverLimit(name);
    return convert(rt::Dynamic(status), type);
  }
  if (status != 0 && lua_ == L) logHookError(name, errorText(L, -1));
  if (lua_ == L) lua_settop(L, top);
  return convert(rt::Dynamic(status), type);
}

// `atSetUp`: the main chunk and the start hook, which run once while the
// song is set up and so have only their own call's limits.
int ModchartState::protectedCall(int arguments, int results, bool atSetUp) {
  // The call runs inside a small C function that calls it again with a
  // message handler: the handler sees the failing script line before the
  // stack unwinds, so every message can name it.
  // Both functions are made once per state, so a call adds no garbage.
  innerStatus_ = 0;
  lua_rawgeti(lua_, LUA_REGISTRYINDEX, callerRef_);
  lua_insert(lua_, -(arguments + 2));
  const int outer = atSetUp ? limits_->callAtSetUp(lua_, arguments + 1, results)
                            : limits_->call(lua_, arguments + 1, results);
  // The inner call's own status (a memory error stays one).
  return outer != 0 && innerStatus_ != 0 ? innerStatus_ : outer;
}

void ModchartState::makeErrorLocator() {
  lua_pushlightuserdata(lua_, this);
  lua_pushcclosure(lua_, &ModchartState::callLocatingErrors, 1);
  callerRef_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
  lua_pushcfunction(lua_, &ModchartState::locateError);
  handlerRef_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
}

int ModchartState::callLocatingErrors(lua_State* L) {
  auto* bridge = static_cast<ModchartState*>(lua_touserdata(L, lua_upvalueindex(1)));
  const int arguments = lua_gettop(L) - 1;
  lua_rawgeti(L, LUA_REGISTRYINDEX, bridge->handlerRef_);
  lua_insert(L, 1);
  const int status = lua_pcall(L, arguments, LUA_MULTRET, 1);
  // Set after any call nested inside this one has set its own.
  bridge->innerStatus_ = status;
  if (status != 0) return lua_error(L);
  return lua_gettop(L) - 1;
}

namespace {

// "<file>:<line>:" already begins the message.
bool startsWithPlace(std::string_view message) {
  const size_t colon = message.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  size_t digits = colon + 1;
  while (digits < message.size() && message[digits] >= '0' && message[digits] <= '9') ++digits;
  return digits > colon + 1 && digits < message.size() && message[digits] == ':';
}

}  // namespace

int ModchartState::locateError(lua_State* L) {
  size_t length = 0;
  const char* message = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &length) : nullptr;
  if (!message || startsWithPlace(std::string_view(message, length))) return 1;
  lua_Debug frame;
  for (int level = 1; lua_getstack(L, level, &frame); ++level) {
    if (!lua_getinfo(L, "Sl", &frame) || frame.currentline <= 0) continue;
    lua_pushfstring(L, "%s:%d: ", frame.short_src, frame.currentline);
    lua_pushvalue(L, 1);
    lua_concat(L, 2);
    return 1;
  }
  return 1;
}

namespace {

std::string cutForLog(const std::string& message) {
  if (message.size() <= ModchartState::MAX_LOGGED_ERROR_LENGTH) return message;
  return message.substr(0, ModchartState::MAX_LOGGED_ERROR_LENGTH) + "... (" +
         std::to_string(message.size() - ModchartState::MAX_LOGGED_ERROR_LENGTH) + " more characters)";
}

}  // namespace

void ModchartState::logHookError(std::string_view name, const std::string& message) {
  const std::string hook(name);
  lastHookErrors_[hook] = message;
  // A hook failing every frame, or with a message that changes every time,
  // must not flood the log: each message once, a few of them per hook.
  std::vector<std::string>& logged = loggedHookErrors_[hook];
  if (logged.size() > MAX_LOGGED_ERRORS_PER_HOOK) return;
  if (std::find(logged.begin(), logged.end(), message) != logged.end()) return;
  if (logged.size() == MAX_LOGGED_ERRORS_PER_HOOK) {
    logged.emplace_back();
    RT_TRACE("Lua error in " + hook + ": more errors follow; they are not logged");
    return;
  }
  logged.push_back(message);
  RT_TRACE("Lua error in " + hook + ": " + cutForLog(message));
  play_->showFailure("Lua error in " + hook, message);
}

void ModchartState::stopOverLimit(std::string_view name) {
  const std::string where = stopLocation();
  lastHookErrors_[std::string(name)] = limits_->exceeded();
  const std::string what = "Modchart stopped in " + std::string(name);
  const std::string reason = limits_->exceeded() + " (at " + where + "). The song goes on without the script.";
  RT_TRACE(what + ": " + reason);
  play_->showFailure(what, reason);
  die();
}

std::string ModchartState::stopLocation() const {
  // The limit's error carries "<file>:<line>:" when a Lua function was
  // running as it was raised; else the file alone is known.
  const std::string message = errorText(lua_, -1);
  const std::string prefix = scriptFile_ + ":";
  if (message.starts_with(prefix)) {
    const size_t end = message.find(':', prefix.size());
    if (end != std::string::npos && end > prefix.size() &&
        std::all_of(message.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                    message.begin() + static_cast<std::ptrdiff_t>(end), [](char c) { return c >= '0' && c <= '9'; })) {
      return message.substr(0, end);
    }
  }
  return scriptFile_;
}

void ModchartState::setVar(std::string_view name, double value) {
  if (!lua_) return;
  lua_pushlstring(lua_, name.data(), name.size());
  lua_pushnumber(lua_, value);
  lua_rawset(lua_, LUA_GLOBALSINDEX);
}

void ModchartState::setVar(std::string_view name, const rt::Dynamic& value) {
  setVar(name, value.isBool() ? (value.asBool() ? 1.0 : 0.0) : value.isNumber() ? value.toFloat() : 0.0);
}

rt::Dynamic ModchartState::getVar(std::string_view name, std::string_view type) {
  if (!lua_) return rt::Dynamic();
  lua_pushlstring(lua_, name.data(), name.size());
  lua_rawget(lua_, LUA_GLOBALSINDEX);
  // Read here, outside any call of the script, where no budget holds: only
  // what a global of the game can be (a number, a flag, a short text) is
  // read, so reading costs the same whatever the script put there.
  const int kind = lua_type(lua_, -1);
  rt::Dynamic value;
  std::string refused;
  if (kind == LUA_TNUMBER) {
    value = rt::Dynamic(static_cast<double>(lua_tonumber(lua_, -1)));
  } else if (kind == LUA_TBOOLEAN) {
    value = rt::Dynamic(lua_toboolean(lua_, -1) != 0);
  } else if (kind == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(lua_, -1, &length);
    if (length <= MAX_GLOBAL_TEXT) {
      value = convert(rt::Dynamic(std::string_view(text, length)), type);
      if (value.isFloat() && std::isnan(value.toFloat())) {
        refused = "the text \"" + std::string(text, length) + "\", not a number";
      }
    } else {
      refused = "a text of " + std::to_string(length) + " bytes, longer than any number";
    }
  } else if (kind != LUA_TNIL) {
    refused = std::string("a ") + lua_typename(lua_, kind) + ", not a number";
  }
  lua_pop(lua_, 1);
  const bool number = value.isFloat() && refused.empty();
  if (number && !std::isfinite(value.toFloat())) {
    refused = rt::Dynamic::floatToString(value.toFloat()) + ", not a finite number";
  } else if (number && type == "float" && std::abs(value.toFloat()) > ModchartArgs::MAX_NUMBER) {
    refused = rt::Dynamic::floatToString(value.toFloat()) + ", beyond " +
              rt::Dynamic::floatToString(ModchartArgs::MAX_NUMBER) + " either way";
  }
  if (refused.empty()) return value;
  refuseGlobal(name, refused);
  return rt::Dynamic();
}

void ModchartState::refuseGlobal(std::string_view name, const std::string& what) {
  const std::string global(name);
  if (std::find(refusedGlobals_.begin(), refusedGlobals_.end(), global) != refusedGlobals_.end()) return;
  refusedGlobals_.push_back(global);
  // The game reads its globals back after the update hook: the refusal is
  // that hook's error, reported as its others are (once, and on stage).
  logHookError("update", scriptFile_ + ": the global " + global + " is " + what + ": refused");
}

std::optional<std::string> ModchartState::getLuaErrorMessage(lua_State* L) {
  std::optional<std::string> message;
  const int type = lua_type(L, -1);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) message = errorText(L, -1);
  lua_pop(L, 1);
  return message;
}

void ModchartState::die() {
  for (const rt::Ref<brindlekit::BkTween>& tween : tweens_) {
    if (!tween->finished) tween->cancel();
  }
  tweens_.clear();
  if (lua_) lua_close(lua_);
  lua_ = nullptr;
  if (openBridge == this) openBridge = nullptr;
}

void ModchartState::keepTween(const rt::Ref<brindlekit::BkTween>& tween) {
  std::erase_if(tweens_, [](const rt::Ref<brindlekit::BkTween>& kept) { return kept->finished; });
  tweens_.push_back(tween);
}

rt::Dynamic ModchartState::convert(const rt::Dynamic& value, std::string_view type) const {
  return LuaValues::convert(value, type);
}

// ---- dispatcher ----

void ModchartState::pushError(lua_State* L, std::string_view message) {
  // Like the Lua library's own errors: "<file>:<line>: " of the script line
  // that made the call (nothing when it came straight from pcall).
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
}

int ModchartState::dispatch(lua_State* L) {
  ModchartLimits::charge(L, GAME_FUNCTION_UNITS, lua_tostring(L, lua_upvalueindex(1)));
  int results = 0;
  // Everything with a destructor lives inside dispatchInto, so the Lua error
  // raised here unwinds no C++ frame that still owns something.
  switch (dispatchInto(L, results)) {
    case Dispatched::Done: return results;
    case Dispatched::Failed: return lua_error(L);
    case Dispatched::OverBudget: ModchartLimits::ranPast(L, lua_tostring(L, lua_upvalueindex(1))); break;
  }
  return lua_error(L);
}

ModchartState::Dispatched ModchartState::dispatchInto(lua_State* L, int& results) {
  size_t nameLength = 0;
  const char* name = lua_tolstring(L, lua_upvalueindex(1), &nameLength);
  auto found = name ? callbacks().find(std::string_view(name, nameLength)) : callbacks().end();
  ModchartState* bridge = openBridge;
  if (found == callbacks().end() || !bridge || bridge->lua_ != L) return Dispatched::Done;

  const int count = lua_gettop(L);
  if (count > static_cast<int>(MAX_ARGUMENTS)) {
    pushError(L, "> 5 arguments is not supported");
    return Dispatched::Failed;
  }
  try {
    std::array<rt::Dynamic, MAX_ARGUMENTS> values;
    // Reading the arguments is the script's work: charged by the value, and
    // stopped where the call's budget ends.
    LuaValues::Reading reading{ModchartLimits::unitsLeft(L)};
    for (int i = 0; i < count && !reading.stopped(); ++i) {
      values[static_cast<size_t>(i)] = LuaValues::toHost(L, i + 1, reading);
      if (reading.tooBig) {
        pushError(L, std::string(name, nameLength) + ": argument " + std::to_string(i + 1) + " holds more than " +
                         std::to_string(LuaValues::kMaxValues) + " values: refused");
        return Dispatched::Failed;
      }
    }
    if (reading.overBudget) return Dispatched::OverBudget;
    ModchartLimits::charge(L, static_cast<double>(reading.spent), name);
    const rt::Dynamic result =
        found->second(*bridge, ModchartArgs(rt::Args(values.data(), static_cast<size_t>(count))));
    if (result.isNull()) return Dispatched::Done;
    LuaValues::push(L, result);
    results = 1;
    return Dispatched::Done;
  } catch (const ModchartArgs::NotFinite& error) {
    pushError(L, std::string(name, nameLength) + ": " + error.message());
  } catch (const rt::Error& error) {
    pushError(L, error.message());
  } catch (const std::exception& error) {
    pushError(L, error.what());
  }
  return Dispatched::Failed;
}

// ---- actors, sprites, characters ----

rt::Dynamic ModchartState::getActorByName(std::string_view id) {
  if (id == "zovrel") return rt::Dynamic(play_->character(ModchartPlay::Role::Player));
  if (id == "tolp") return rt::Dynamic(play_->character(ModchartPlay::Role::Opponent));
  if (id == "duvessa") return rt::Dynamic(play_->character(ModchartPlay::Role::Partner));
  if (auto sprite = luaSprites.find(id); sprite != luaSprites.end()) return rt::Dynamic(sprite->second);
  if (std::optional<int32_t> index = rt::Std::parseInt(id)) {
    if (*index < 0 || *index >= play_->receptorCount()) return rt::Dynamic();
    return rt::Dynamic(rt::refOf(play_->receptor(*index)));
  }
  return rt::Reflect::getProperty(play_->self(), id);
}

rt::Dynamic ModchartState::getPropertyByName(std::string_view id) { return rt::Reflect::field(play_->self(), id); }

std::string ModchartState::imageFolder() const {
  std::string root = std::filesystem::current_path().string();
  if (root.empty() || (root.back() != '/' && root.back() != '\\')) root += "/";
  return root + "assets/data/" + play_->songFolder();
}

std::string ModchartState::makeLuaSprite(const std::string& imageName, const std::string& spriteId,
                                         bool behindCharacters) {
  // The name comes from the script: it must stay inside the song's folder.
  const std::string path = rt::SafePath::join(imageFolder(), imageName + ".png");
  rt::Ref<display::BitmapData> image;
  try {
    image = readPng(path);
  } catch (const rt::Error& error) {
    throw rt::Error("makeSprite: cannot read the image " + imageName + ": " + error.message());
  }
  const double ratio = std::min({1.0, static_cast<double>(BkG::width) / image->width(),
                                 static_cast<double>(BkG::height) / image->height()});
  const int width = std::max(1, static_cast<int>(image->width() * ratio));
  const int height = std::max(1, static_cast<int>(image->height() * ratio));
  auto pixels = rt::make<display::BitmapData>(width, height, true, 0u);
  pixels->draw(*image, display::Matrix(ratio, 0, 0, ratio, 0, 0), std::nullopt, std::nullopt, std::nullopt, true);
  auto sprite = rt::make<BkSprite>(0, 0);
  sprite->set_pixels(pixels);
  luaSprites.insert_or_assign(spriteId, sprite);

  if (behindCharacters) {
    using Role = ModchartPlay::Role;
    const std::array<rt::Ref<BkSprite>, 3> characters{play_->character(Role::Partner),
                                                      play_->character(Role::Player),
                                                      play_->character(Role::Opponent)};
    for (const auto& character : characters) play_->removeObject(character);
    play_->addObject(sprite);
    for (const auto& character : characters) play_->addObject(character);
  } else {
    play_->addObject(sprite);
  }
  return spriteId;
}

void ModchartState::changeTolpCharacter(const std::string& id) { changeCharacter(ModchartPlay::Role::Opponent, id); }

void ModchartState::changeZovrelCharacter(const std::string& id) { changeCharacter(ModchartPlay::Role::Player, id); }

void ModchartState::changeCharacter(ModchartPlay::Role role, const std::string& id) {
  rt::Ref<BkSprite> old = play_->character(role);
  const double x = old ? old->x : 0;
  const double y = old ? old->y : 0;
  if (old) play_->removeObject(old);
  rt::Ref<BkSprite> replacement = play_->makeCharacter(role, x, y, id);
  play_->setCharacter(role, replacement);
  play_->addObject(replacement);
  if (BkSprite* icon = play_->icon(role); icon && icon->animation) icon->animation->play(id);
}

}  // namespace beatwick
