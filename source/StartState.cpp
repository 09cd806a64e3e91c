/*
 * Shows the engine's default logo, centred and added once the base state's create has run.
 */
#include "source/StartState.h"

#include "brindlekit/BkSprite.h"
#include "brindlekit/system/BkAssets.h"

namespace beatwick {

void StartState::create() {
  brindlekit::BkState::create();
  auto logo = rt::make<brindlekit::BkSprite>(0, 0, brindlekit::BkAssets::DEFAULT_LOGO);
  logo->screenCenter();
  add(logo);
}

}  // namespace beatwick
