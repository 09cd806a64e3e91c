#pragma once
// The step walk shared by the beat-aware screens and sub-states: from the
// step of the last update to the step now, every step above 0 that was
// passed is reported once, in order, so a long frame never skips a beat. A
// step that went back (a restarted or rewound song) is reported once when it
// is above 0. At most kMostStepsPerUpdate steps are reported in one update:
// when the clock passed more (a jump, or a tempo no chart may have), the
// latest of them, so the hooks of one update stay a few beats' work.
#include <cstdint>
#include <functional>

namespace beatwick::BeatSteps {

// Four sections of 16 steps: one update of the game's fixed step (1/120 s)
// at the fastest tempo a chart may have (5000 bpm) passes under 3, a frame
// the game loop catches up on (up to 1/60 s) under 6.
inline constexpr int32_t kMostStepsPerUpdate = 64;

int32_t beatOf(int32_t step);

// Calls hit(step) for each step to report between oldStep and newStep.
void walk(int32_t oldStep, int32_t newStep, const std::function<void(int32_t step)>& hit);

}  // namespace beatwick::BeatSteps
