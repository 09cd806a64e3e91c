#pragma once
// A modchart call runs under the engine's limits for Lua code that comes
// with replaceable data: instructions, wall-clock time, C stack, memory and
// forced collections per game step.
#include "brindlekit/util/BkLuaLimits.h"

namespace beatwick {

using ModchartLimits = brindlekit::BkLuaLimits;

}  // namespace beatwick
