#pragma once
// The libraries a modchart gets. Scripts come with replaceable song data, so
// they see only what moving things on screen needs: the base library without
// the functions that load or run other code (dofile, loadfile, load,
// loadstring, require) and without newproxy, string, table, math and an os
// table holding only time and clock. io, package, debug, ffi, jit, bit and
// coroutine are not there. newproxy is the only way a script could give a
// value a finaliser, and finalisers run with the instruction-count hook
// switched off (at any collection and when the state closes), so no budget
// could stop one that loops. The string library's pattern functions refuse
// patterns that could backtrack for too long (BkLuaPatternGuard), and it and
// the other library functions that do work no instruction count sees (sort,
// rep, upper, concat, os.clock...) charge it to the call's budget before
// they run (BkLuaLibraryCosts). The JIT
// compiler is switched off: compiled loops would never meet the
// instruction-count hook that bounds every call.
// Script text is loaded as source only: precompiled bytecode is refused.
#include <string>
#include <string_view>

struct lua_State;

namespace beatwick {

class ModchartSandbox {
 public:
  // Opens the allowed libraries in a new state.
  static void open(lua_State* state);
  // Compiles the text as a chunk named `chunkName`; on failure the error
  // message is on the stack instead of the chunk. Returns the load status.
  static int load(lua_State* state, std::string_view text, const std::string& chunkName);
};

}  // namespace beatwick
