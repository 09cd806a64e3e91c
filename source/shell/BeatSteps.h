#pragma once
// The step walk shared by the beat-aware screens and sub-states: from the
// step of the last update to the step now, every step above 0 that was
// passed is reported once, in order, so a long frame never skips a beat. A
// step that went back (a restarted or rewound song) is reported once when it
// is above 0.
#include <cstdint>
#include <functional>

namespace beatwick::BeatSteps {

int32_t beatOf(int32_t step);

// Calls hit(step) for each step to report between oldStep and newStep.
void walk(int32_t oldStep, int32_t newStep, const std::function<void(int32_t step)>& hit);

}  // namespace beatwick::BeatSteps
