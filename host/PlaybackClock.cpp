#include "host/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace host {

void PlaybackClock::reset(double startMs) {
  stepped_ = false;
  read_ = false;
  lastHeardMs_ = startMs;
  lastReturnedMs_ = startMs;
}

void PlaybackClock::restartLine(double lagMs, double nowMs) {
  lagMs_ = lagMs;
  lagAtMs_ = nowMs;
  envelope_.clear();
  envelope_.add(nowMs, lagMs);
}

void PlaybackClock::sight(double lagMs, double nowMs) {
  envelope_.add(nowMs, lagMs);
  if (lagMs <= lagMs_ + kAgingPerMs * (nowMs - lagAtMs_)) {
    lagMs_ = lagMs;
    lagAtMs_ = nowMs;
  }
}

double PlaybackClock::lineAt(double nowMs) const {
  if (envelope_.ready()) return envelope_.at(nowMs);
  return lagMs_ + kAgingPerMs * (nowMs - lagAtMs_);
}

void PlaybackClock::restart(double lagMs, double nowMs, double positionMs) {
  restartLine(lagMs, nowMs);
  lastReturnedMs_ = positionMs;
  lastTargetMs_ = positionMs;
}

double PlaybackClock::beforeFirstStep(double heardMs, double nowMs) {
  if (!read_ || heardMs < firstHeardMs_) {
    read_ = true;
    firstHeardMs_ = heardMs;
    firstReadMs_ = nowMs;
  }
  // Nothing mixed yet: the first mix is due within a period, so the sound
  // is taken as running from the first reading rather than held there.
  const double position = firstHeardMs_ + (nowMs - firstReadMs_);
  lastReadMs_ = nowMs;
  lastHeardMs_ = heardMs;
  lastReturnedMs_ = position;
  return position;
}

double PlaybackClock::glide(double targetMs, double nowMs) {
  // The distance from the line shrinks by e every kGlideMs; the position
  // waits rather than going back.
  const double sinceMs = std::max(0.0, nowMs - lastReadMs_);
  const double position = targetMs + (lastReturnedMs_ - lastTargetMs_) * std::exp(-sinceMs / kGlideMs);
  lastTargetMs_ = targetMs;
  return std::max(position, lastReturnedMs_);
}

double PlaybackClock::update(double heardMs, double nowMs, double periodMs, double stepSeenMs) {
  // A new step is dated by its soonest sighting; a position that has not
  // moved bounds the lag only at this read.
  const double stepAtMs = heardMs != lastHeardMs_ ? std::min(stepSeenMs, nowMs) : nowMs;
  if (!stepped_) {
    if (!read_ || heardMs <= firstHeardMs_) return beforeFirstStep(heardMs, nowMs);
    stepped_ = true;
    // The first step: the line starts from it; a position that ran on past
    // it waits for the line to come by.
    const double ranOn = lastReturnedMs_ + std::max(0.0, nowMs - lastReadMs_);
    restart(stepAtMs - heardMs, stepAtMs, std::max(std::min(ranOn, heardMs + periodMs), heardMs));
    lastTargetMs_ = heardMs;
    lastReadMs_ = nowMs;
    lastHeardMs_ = heardMs;
    return lastReturnedMs_;
  }

  // A step may be seen up to a period late, and a mixer on a loaded
  // machine runs up to another period behind its schedule.
  const double limit = 2 * periodMs + kSlackMs;
  const double lag = stepAtMs - heardMs;
  const double bound = lineAt(stepAtMs);
  // A device whose latency wavers reports small steps back; a jump is more.
  if (heardMs < lastHeardMs_ - limit || bound - lag > limit) {
    // Playback jumped (a loop back, a seek): taken as it is.
    restart(lag, stepAtMs, heardMs);
  } else if (heardMs != lastHeardMs_ && lag - bound > limit) {
    // The device stepped again after it stopped advancing (a starved mixer,
    // an underrun): the line goes on from here.
    restartLine(lag, stepAtMs);
    lastReturnedMs_ = glide(nowMs - lag, nowMs);
  } else {
    if (heardMs != lastHeardMs_) sight(lag, stepAtMs);
    // Never further ahead of the last step than a late step could be (a
    // device that stopped is waited for there).
    lastReturnedMs_ = glide(std::min(nowMs - std::min(lag, lineAt(nowMs)), heardMs + limit), nowMs);
  }
  lastHeardMs_ = heardMs;
  lastReadMs_ = nowMs;
  return lastReturnedMs_;
}

}  // namespace host
