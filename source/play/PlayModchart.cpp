#include "source/play/PlayModchart.h"

#include "source/play/PlayStateModchartPlay.h"

namespace beatwick {

std::function<rt::Ref<PlayModchart>()> PlayModchart::open = &PlayStateModchartPlay::open;

}  // namespace beatwick
