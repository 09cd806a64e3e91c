#pragma once
// A modchart call runs under the engine's limits for Lua code that comes
// with replaceable data: an instruction budget and a memory limit.
#include "brindlekit/util/BkLuaLimits.h"

namespace beatwick {

using ModchartLimits = brindlekit::BkLuaLimits;

}  // namespace beatwick
