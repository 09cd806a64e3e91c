#pragma once
// A simulated sound device for the playback clock's tests.
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace hosttest {

// A simulated device: the true position advances with `rate` (1 = in step
// with the wall clock) from `audibleAtMs`; the device reports it in steps of
// `periodMs`, each step arriving up to `maxStepDelayMs` late, less `latency`.
struct FakeMixer {
  // Steps from a few periods before the start on (the mixer ran before).
  static constexpr int64_t kFirstStep = -8;
  double periodMs = 23.22;
  double rate = 1.0;
  double audibleAtMs = 40;
  double maxStepDelayMs = 5;
  // A mixer thread that sleeps half a period at a time and oversleeps a
  // little: each mix runs as late as the wake-up after it was due, a
  // lateness that creeps up by the oversleeps and falls back by half a
  // period, so mixes on time are rare.
  bool wakesEveryHalfPeriod = false;
  std::mt19937 random{7};
  std::vector<double> delays;
  double wakeMs = 0;
  // When the mix of the step `reported` last returned happened.
  double lastStepAtMs = 0;

  double nextDelay() {
    if (!wakesEveryHalfPeriod) return std::uniform_real_distribution<double>(0, maxStepDelayMs)(random);
    const double dueMs = static_cast<double>(delays.size()) * periodMs;
    while (wakeMs < dueMs) wakeMs += periodMs / 2 + std::uniform_real_distribution<double>(0.05, 0.3)(random);
    return wakeMs - dueMs;
  }

  // Before `audibleAtMs` the start is still to be heard (the latency).
  double truth(double nowMs) const { return (nowMs - audibleAtMs) * rate; }

  double reported(double nowMs) {
    double mixed = truth(nowMs);
    int64_t step = static_cast<int64_t>(std::floor(mixed / periodMs));
    while (static_cast<int64_t>(delays.size()) <= step + 1 - kFirstStep) delays.push_back(nextDelay());
    // The step is only visible once its (late) mix happened.
    if (nowMs < stepTimeMs(step)) --step;
    lastStepAtMs = stepTimeMs(step);
    return static_cast<double>(step) * periodMs;
  }

  // When the mix of `step` happened (its late mix).
  double stepTimeMs(int64_t step) const {
    return audibleAtMs + static_cast<double>(step) * periodMs / rate + delays[step - kFirstStep];
  }
};

}  // namespace hosttest
