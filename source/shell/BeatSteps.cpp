/*
 * Turns a pair of step counts into ordered calls of a hook, and a step into its beat by rounding
 * down.
 */
#include "source/shell/BeatSteps.h"

#include <algorithm>
#include <cmath>

namespace beatwick::BeatSteps {

int32_t beatOf(int32_t step) { return static_cast<int32_t>(std::floor(step / 4.0)); }

void walk(int32_t oldStep, int32_t newStep, const std::function<void(int32_t)>& hit) {
  if (newStep == oldStep || newStep <= 0) return;
  if (newStep < oldStep) {
    hit(newStep);
    return;
  }
  // In 64 bits: the steps of a wrapped clock are far apart.
  const int64_t latest = static_cast<int64_t>(newStep) - kMostStepsPerUpdate + 1;
  // Going from 10 to 200, latest is 137, so 137 to 200 are reported and 11 to 136 are dropped.
  const int64_t first = std::max({static_cast<int64_t>(oldStep) + 1, int64_t{1}, latest});
  for (int64_t step = first; step <= newStep; ++step) hit(static_cast<int32_t>(step));
}

}  // namespace beatwick::BeatSteps
