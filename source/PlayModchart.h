#pragma once
// What the play state asks of a song's Lua script: run a hook, set and read a
// global, and shut the script down. The Lua bridge implements it and installs
// `open`; until it does, no song runs a script and every call site is skipped.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace beatwick {

class PlayModchart : public rt::Object {
 public:
  // Starts the running play's script; null when none could be started.
  static std::function<rt::Ref<PlayModchart>()> open;

  virtual void executeState(const std::string& name, const std::vector<rt::Dynamic>& arguments) = 0;
  virtual void setVar(const std::string& name, const rt::Dynamic& value) = 0;
  // The global converted to `type` ("float", "bool", ...); null when absent.
  virtual rt::Dynamic getVar(const std::string& name, const std::string& type) = 0;
  virtual void die() = 0;
};

}  // namespace beatwick
