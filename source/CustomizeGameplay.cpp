/*
 * Pressing this option traces the press, switches the game to a new GameplayCustomizeState and
 * returns false.
 */
#include "source/CustomizeGameplay.h"

#include "brindlekit/BkG.h"
#include "runtime/Trace.h"
#include "source/GameplayCustomizeState.h"

namespace beatwick {

bool CustomizeGameplay::press() {
  RT_TRACE("switch");
  brindlekit::BkG::switchState(rt::make<GameplayCustomizeState>());
  return false;
}

}  // namespace beatwick
