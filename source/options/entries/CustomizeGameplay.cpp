/*
 * Switches to a new GameplayCustomizeState when accepted and returns false, since no row is left
 * to redraw.
 */
#include "source/options/entries/CustomizeGameplay.h"

#include "brindlekit/BkG.h"
#include "runtime/Trace.h"
#include "source/options/GameplayCustomizeState.h"

namespace beatwick {

bool CustomizeGameplay::press() {
  RT_TRACE("switch");
  brindlekit::BkG::switchState(rt::make<GameplayCustomizeState>());
  return false;
}

}  // namespace beatwick
