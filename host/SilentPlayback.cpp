/*
 * Derives the position from the time since `start` alone, so nothing has to be advanced between
 * queries.
 */
#include "host/SilentPlayback.h"

#include <algorithm>
#include <cmath>

namespace host {

void SilentPlayback::start(double startMs, double lengthMs, int loops, double nowMs) {
  endMs_ = std::max(0.0, lengthMs);
  startMs_ = std::clamp(startMs, 0.0, endMs_);
  startedAtMs_ = nowMs;
  // From 1000 to 5000 ms with 2 loops lasts 4000 * 3 = 12000 ms; 9500 ms in, the position is 2500.
  totalMs_ = (endMs_ - startMs_) * (std::max(0, loops) + 1.0);
}

bool SilentPlayback::finished(double nowMs) const { return nowMs - startedAtMs_ >= totalMs_; }

double SilentPlayback::positionMs(double nowMs) const {
  if (finished(nowMs)) return endMs_;
  const double elapsed = std::max(0.0, nowMs - startedAtMs_);
  return startMs_ + std::fmod(elapsed, endMs_ - startMs_);
}

}  // namespace host
