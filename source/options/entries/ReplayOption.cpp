/*
 * Switches to a freshly made LoadReplayState when pressed; it returns false and keeps no state.
 */
#include "source/options/entries/ReplayOption.h"

#include "brindlekit/BkG.h"
#include "runtime/Trace.h"
#include "source/options/LoadReplayState.h"

namespace beatwick {

bool ReplayOption::press() {
  RT_TRACE("switch");
  brindlekit::BkG::switchState(rt::make<LoadReplayState>());
  return false;
}

}  // namespace beatwick
