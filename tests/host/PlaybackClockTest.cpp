#include "host/PlaybackClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// A simulated device: the true position advances with `rate` (1 = in step
// with the wall clock) from `audibleAtMs`; the device reports it in steps of
// `periodMs`, each step arriving up to `maxStepDelayMs` late, less `latency`.
struct Device {
  double periodMs = 23.22;
  double rate = 1.0;
  double audibleAtMs = 40;
  double maxStepDelayMs = 5;
  std::mt19937 random{7};
  std::vector<double> delays;

  double truth(double nowMs) const { return std::max(0.0, (nowMs - audibleAtMs) * rate); }

  double reported(double nowMs) {
    if (nowMs < audibleAtMs) return 0;
    double mixed = truth(nowMs);
    int64_t step = static_cast<int64_t>(mixed / periodMs);
    while (static_cast<int64_t>(delays.size()) <= step + 1) {
      delays.push_back(std::uniform_real_distribution<double>(0, maxStepDelayMs)(random));
    }
    // The step is only visible once its (late) mix happened.
    double stepTime = audibleAtMs + step * periodMs / rate + delays[step];
    if (nowMs < stepTime) --step;
    return std::max(0.0, step * periodMs);
  }
};

struct Playback {
  std::vector<double> errors;  // position - truth, after settling
  bool monotonic = true;
};

Playback simulate(Device& device, double seconds, double frameMs, double settleMs) {
  host::PlaybackClock clock;
  clock.reset(0);
  Playback run;
  double previous = 0;
  for (double now = 0; now < seconds * 1000; now += frameMs) {
    double position = clock.update(device.reported(now), now, device.periodMs);
    if (position < previous) run.monotonic = false;
    previous = position;
    if (now > settleMs) run.errors.push_back(position - device.truth(now));
  }
  return run;
}

double worst(const std::vector<double>& errors) {
  double w = 0;
  for (double e : errors) w = std::max(w, std::abs(e));
  return w;
}

TEST(PlaybackClockTest, StaysCloseToTheTruePositionDespiteStepsAndLateMixes) {
  struct Case {
    const char* name;
    double frameMs;
    double maxStepDelayMs;
    double rate;
    double tolerance;
  };
  const Case cases[] = {
      {"120 fps, punctual device", 1000.0 / 120, 0, 1.0, 2.0},
      {"120 fps, late mixes", 1000.0 / 120, 5, 1.0, 4.5},
      {"60 fps, late mixes", 1000.0 / 60, 5, 1.0, 4.5},
      {"device 0.05% slow", 1000.0 / 120, 2, 0.9995, 4.5},
      {"device 0.05% fast", 1000.0 / 120, 2, 1.0005, 4.5},
  };
  for (const Case& c : cases) {
    Device device;
    device.maxStepDelayMs = c.maxStepDelayMs;
    device.rate = c.rate;
    Playback run = simulate(device, 30, c.frameMs, 6000);
    EXPECT_LT(worst(run.errors), c.tolerance) << c.name;
    EXPECT_TRUE(run.monotonic) << c.name;
  }
}

TEST(PlaybackClockTest, HoldsTheStartUntilSoundIsHeard) {
  host::PlaybackClock clock;
  clock.reset(1500);
  EXPECT_EQ(clock.update(1500, 0, 20), 1500);
  EXPECT_EQ(clock.update(1480, 10, 20), 1500);  // latency reaching before the start
  EXPECT_EQ(clock.update(1500, 30, 20), 1500);
  double first = clock.update(1520, 40, 20);
  EXPECT_GE(first, 1520);
  EXPECT_LE(first, 1530);
  EXPECT_NEAR(clock.update(1520, 50, 20), first + 10, 1e-9);
}

TEST(PlaybackClockTest, JumpsOfPlaybackResetTheLine) {
  host::PlaybackClock clock;
  clock.reset(0);
  double now = 0;
  double heard = 0;
  auto advance = [&](double ms, bool deviceRuns) {
    double end = now + ms;
    double position = 0;
    for (; now < end; now += 10) {
      if (deviceRuns && std::fmod(now, 20) == 0) heard += 20;
      position = clock.update(heard, now, 20);
    }
    return position;
  };
  EXPECT_NEAR(advance(1000, true), 1000, 15);
  // A loop back to 200 ms.
  heard = 200;
  double afterLoop = clock.update(heard, now, 20);
  EXPECT_NEAR(afterLoop, 200, 15);
  EXPECT_NEAR(advance(500, true), 700, 15);
  // The device stalls for half a second: the position follows it.
  double stalled = advance(500, false);
  EXPECT_NEAR(stalled, heard, 31);
}

}  // namespace
