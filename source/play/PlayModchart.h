#pragma once
// What the play state asks of a song's Lua script: run a hook, set and read a
// global, and shut the script down. The Lua bridge implements it and installs
// `open`; until it does, no song runs a script and every call site is skipped.
#include <functional>
#include <initializer_list>
#include <string_view>

#include "brindlekit/BkState.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace beatwick {

class PlayModchart : public rt::Object {
 public:
  // Starts the running play's script; null when none could be started.
  static std::function<rt::Ref<PlayModchart>()> open;
  // The screen a script that cannot run leads to: a new main menu.
  static std::function<rt::Ref<brindlekit::BkState>()> mainMenu;

  virtual void executeState(std::string_view name, std::initializer_list<rt::Dynamic> arguments) = 0;
  virtual void setVar(std::string_view name, const rt::Dynamic& value) = 0;
  // The global converted to `type` ("float", "bool", ...); null when absent.
  virtual rt::Dynamic getVar(std::string_view name, std::string_view type) = 0;
  // A flag read back from the script: true, or a number other than 0.
  static bool isTrue(const rt::Dynamic& value) {
    return value.isBool() ? value.asBool() : value.isNumber() && value.toFloat() != 0;
  }
  virtual void die() = 0;
  // False once the script has stopped: it never loaded, or it was ended by a
  // limit or by die. A stopped script runs nothing again.
  virtual bool isOpen() const = 0;
  // Shuts the script down and lets go of it; nothing when there is none.
  static void close(rt::Ref<PlayModchart>& modchart) {
    if (!modchart) return;
    modchart->die();
    modchart = nullptr;
  }
};

}  // namespace beatwick
