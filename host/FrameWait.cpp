#include "host/FrameWait.h"

#include <algorithm>

namespace host {

void FrameWait::until(double targetMs, Steps& steps) {
  // With nothing playing there is nothing to sight: the wait blocks in one
  // piece, as an idle loop should.
  bool sighting = steps.sight();
  for (;;) {
    const double remaining = targetMs - steps.nowMs();
    if (remaining <= 0) return;
    if (remaining <= kFineWaitMs) {
      steps.sleep(remaining);
      steps.sight();
      return;
    }
    // A blocking wait may overrun its timeout by a fraction of a
    // millisecond: it stops a millisecond short and the rest is slept.
    const int blockMs = static_cast<int>(remaining - 1.0);
    if (blockMs < 1) {
      steps.sleep(remaining - 1.0);
    } else if (steps.block(sighting ? std::min(blockMs, kSightEveryMs) : blockMs)) {
      return;
    }
    sighting = steps.sight();
  }
}

}  // namespace host
