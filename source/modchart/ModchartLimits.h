#pragma once
// A modchart call runs under the engine's limits for Lua code that comes
// with replaceable data: work (instructions and charged library calls),
// wall-clock time, C stack, memory, forced collections per game step and
// each game step's share.
#include "brindlekit/util/BkLuaLimits.h"

namespace beatwick {

using ModchartLimits = brindlekit::BkLuaLimits;

// What a call of one of the game's functions costs the script's budget:
// converting its arguments and its result and the work behind it, about
// 170 ns in bench ModchartBench (167 such calls a frame in 31 us).
inline constexpr double GAME_FUNCTION_UNITS = 50;

}  // namespace beatwick
