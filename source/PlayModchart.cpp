#include "source/PlayModchart.h"

namespace beatwick {

std::function<rt::Ref<PlayModchart>()> PlayModchart::open;

}  // namespace beatwick
