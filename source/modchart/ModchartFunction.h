#pragma once
// One function a modchart script may call: its Lua name and its body. Bodies
// read their parameters by the shared calling rules, act on the running play
// through the bridge, and return the value handed back to Lua (null for
// none). They report a bad call by throwing rt::Error, which the bridge turns
// into a Lua error that ends the script's current call.
#include <span>

#include "runtime/Dynamic.h"
#include "source/modchart/ModchartArgs.h"

namespace beatwick {

class ModchartState;

struct ModchartFunction {
  using Body = rt::Dynamic (*)(ModchartState& bridge, const ModchartArgs& args);

  const char* name;
  Body body;
};

using ModchartFunctionList = std::span<const ModchartFunction>;

}  // namespace beatwick
