/*
 * Makes PlayStateModchartPlay::open the function that starts a song's script.
 */
#include "source/PlayModchart.h"

#include "source/PlayStateModchartPlay.h"

namespace beatwick {

std::function<rt::Ref<PlayModchart>()> PlayModchart::open = &PlayStateModchartPlay::open;

}  // namespace beatwick
