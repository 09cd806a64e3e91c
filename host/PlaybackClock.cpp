#include "host/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace host {

void PlaybackClock::reset(double startMs) {
  startMs_ = startMs;
  audible_ = false;
  lastHeardMs_ = startMs;
  lastReturnedMs_ = startMs;
}

void PlaybackClock::resync(double positionMs, double nowMs) {
  lineMs_ = positionMs;
  lineAtMs_ = nowMs;
  lastReturnedMs_ = positionMs;
  measurements_ = 1;
}

double PlaybackClock::update(double heardMs, double nowMs, double periodMs) {
  if (!audible_) {
    if (heardMs <= startMs_) {
      lastReadMs_ = nowMs;
      return startMs_;
    }
    audible_ = true;
    lastHeardMs_ = heardMs;
    // The first step happened since the previous read; take the middle.
    double stepAt = std::max(lastReadMs_, nowMs - periodMs);
    resync(heardMs + (nowMs - stepAt) / 2, nowMs);
    lastReadMs_ = nowMs;
    return lineMs_;
  }

  double lineNow = lineMs_ + (nowMs - lineAtMs_);
  const double limit = periodMs + kSlackMs;
  if (heardMs != lastHeardMs_) {
    double stepAt = std::max(lastReadMs_, nowMs - periodMs);
    double measured = heardMs + (nowMs - stepAt) / 2;
    if (std::abs(measured - lineNow) > limit) {
      resync(measured, nowMs);
    } else {
      // A plain mean over the first measurements settles quickly; after
      // that an exponential average follows slow drift.
      ++measurements_;
      double weight = std::max(kSmoothing, 1.0 / measurements_);
      lineMs_ = lineNow + weight * (measured - lineNow);
      lineAtMs_ = nowMs;
    }
  } else if (lineNow - heardMs > limit) {
    // The device stopped advancing (a stall or an underrun): follow it.
    resync(heardMs, nowMs);
  }
  lastHeardMs_ = heardMs;
  lastReadMs_ = nowMs;

  double position = lineMs_ + (nowMs - lineAtMs_);
  // Small corrections backwards are held, not shown.
  position = std::max(position, lastReturnedMs_);
  lastReturnedMs_ = position;
  return position;
}

}  // namespace host
