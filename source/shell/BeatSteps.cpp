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
  for (int32_t step = std::max(oldStep + 1, 1); step <= newStep; ++step) hit(step);
}

}  // namespace beatwick::BeatSteps
