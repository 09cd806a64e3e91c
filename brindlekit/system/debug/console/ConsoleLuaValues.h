#pragma once
// Engine values in the console's Lua state: numbers, booleans, strings and
// null cross as Lua's own values; everything else (objects, lists, records,
// functions, classes) as a handle whose fields are read and written through
// the interpreter's hooks, which can be called when it holds a function or
// a class (creating an instance), and whose lists index from 0.
#include "runtime/Dynamic.h"

struct lua_State;

namespace brindlekit {

class ConsoleInterpreter;

class ConsoleLuaValues {
 public:
  ConsoleLuaValues() = delete;

  // Registers the handle type in the state, tied to the interpreter.
  static void install(lua_State* L, ConsoleInterpreter& interpreter);
  static void push(lua_State* L, const rt::Dynamic& value);
  // The value at the stack index; tables become lists or records. Throws
  // rt::Error for what has no engine form (Lua functions, threads).
  static rt::Dynamic read(lua_State* L, int index);
};

}  // namespace brindlekit
