#pragma once
// Runs parsed console lines in a Lua state of its own. Names resolve against
// `locals` (what lines assigned) and then `variables` (what the console was
// given); engine values reach Lua as handles whose fields are read and
// written through the two hooks `get` and `set`. The state is a sandbox:
// only the base functions that touch nothing outside it, string, table and
// math; no files, processes, native code or loading of other code. Every
// line runs under BkLuaLimits (instructions, wall-clock time, C stack,
// memory), patterns that could backtrack for long are refused
// (BkLuaPatternGuard) and library calls are charged their work before they
// run (BkLuaLibraryCosts), so a line that never ends stops with a message
// and the game goes on.
#include <map>
#include <memory>
#include <string>

#include "brindlekit/util/BkLuaLimits.h"
#include "brindlekit/system/debug/console/ConsoleParser.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

struct lua_State;

namespace brindlekit {

class ConsoleInterpreter : public rt::Object {
 public:
  ConsoleInterpreter();
  ~ConsoleInterpreter() override;
  ConsoleInterpreter(const ConsoleInterpreter&) = delete;
  ConsoleInterpreter& operator=(const ConsoleInterpreter&) = delete;

  std::map<std::string, rt::Dynamic> variables;
  std::map<std::string, rt::Dynamic> locals;

  // The line's value; its errors (syntax, unknown names, failed calls, a
  // spent budget) are thrown as rt::Error with the reason.
  rt::Dynamic execute(const ConsoleExpr& expression);

  // Reading and writing a field of an engine value by name.
  virtual rt::Dynamic get(const rt::Dynamic& object, const std::string& field) = 0;
  virtual rt::Dynamic set(const rt::Dynamic& object, const std::string& field, const rt::Dynamic& value) = 0;

  // The error a field access on null raises.
  [[noreturn]] static void invalidAccess(const std::string& field);

 private:
  lua_State* state_ = nullptr;
  std::unique_ptr<BkLuaLimits> limits_;
};

}  // namespace brindlekit
