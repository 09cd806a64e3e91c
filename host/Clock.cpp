/*
 * Picks its time source at construction, which nowMs and advance then follow.
 */
#include "host/Clock.h"

namespace host {

Clock::Clock(bool manual) : manual_(manual), start_(std::chrono::steady_clock::now()) {}

double Clock::nowMs() const {
  if (manual_) return manualMs_;
  auto elapsed = std::chrono::steady_clock::now() - start_;
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void Clock::advance(double ms) {
  // Steps of zero or less are ignored, so manual time cannot run back.
  if (manual_ && ms > 0) manualMs_ += ms;
}

}  // namespace host
