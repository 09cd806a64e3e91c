#pragma once
// One entry of the music clock's tempo map: from `stepTime` steps (at
// `songTime` ms) on, the song runs at `bpm`.
#include <cstdint>

namespace beatwick {

struct BpmChange {
  // 64 bits: a chart's step sum may pass what 32 bits hold.
  int64_t stepTime = 0;
  double songTime = 0;
  double bpm = 0;
};

}  // namespace beatwick
