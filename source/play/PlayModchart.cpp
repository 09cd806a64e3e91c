/*
 * Points `open` at the Lua implementation and gives `mainMenu` a maker that builds a fresh screen
 * on each call.
 */
#include "source/play/PlayModchart.h"

#include "source/menus/MainMenuState.h"
#include "source/play/PlayStateModchartPlay.h"

namespace beatwick {

std::function<rt::Ref<PlayModchart>()> PlayModchart::open = &PlayStateModchartPlay::open;
std::function<rt::Ref<brindlekit::BkState>()> PlayModchart::mainMenu = [] {
  return rt::Ref<brindlekit::BkState>(rt::make<MainMenuState>());
};

}  // namespace beatwick
