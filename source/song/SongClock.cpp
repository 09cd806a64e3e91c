#include "source/song/SongClock.h"

#include <algorithm>
#include <cmath>

namespace beatwick {

void SongClock::start(double positionMs, double nowMs) {
  held_ = false;
  take(positionMs, nowMs);
}

void SongClock::take(double positionMs, double nowMs) {
  position_ = positionMs;
  takenAtMs_ = nowMs;
}

double SongClock::runFree(double nowMs, double stepMs) {
  if (std::isnan(nowMs) || std::isnan(takenAtMs_)) {
    // Without a host clock the step's own length moves the song; a clock
    // that just gained one starts counting from it.
    take(std::isnan(nowMs) ? position_ + stepMs : position_, nowMs);
    held_ = false;
    return position_;
  }
  const double since = held_ ? 0 : std::clamp(nowMs - takenAtMs_, 0.0, kLongestFreeStepMs);
  held_ = false;
  take(position_ + since, nowMs);
  return position_;
}

double SongClock::follow(double musicMs, double nowMs) {
  held_ = false;
  take(std::max(musicMs, position_), nowMs);
  return position_;
}

double SongClock::seek(double musicMs, double nowMs) {
  held_ = false;
  take(musicMs, nowMs);
  return position_;
}

double SongClock::songTimeAt(double atMs) const {
  if (std::isnan(atMs) || std::isnan(takenAtMs_)) return position_;
  return position_ + (atMs - takenAtMs_);
}

}  // namespace beatwick
