#include "host/PlaybackClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tests/host/FakeMixer.h"

namespace {

using Device = hosttest::FakeMixer;

struct Playback {
  std::vector<double> errors;  // position - truth, after settling
  bool monotonic = true;
};

Playback simulate(Device& device, double seconds, double frameMs, double settleMs) {
  host::PlaybackClock clock;
  clock.reset(0);
  Playback run;
  double previous = -1e9;  // the first readings lie before the start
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

// The mean matters most: a clock a few milliseconds early or late judges
// every press that much off.
double mean(const std::vector<double>& errors) {
  double sum = 0;
  for (double e : errors) sum += e;
  return errors.empty() ? 0 : sum / static_cast<double>(errors.size());
}

TEST(PlaybackClockTest, StaysCloseToTheTruePositionDespiteStepsAndLateMixes) {
  struct Case {
    const char* name;
    double frameMs;
    double maxStepDelayMs;
    double rate;
    double tolerance;
    double meanTolerance;  // a mixer late at random is followed from its punctual steps
  };
  const Case cases[] = {
      {"120 fps, punctual device", 1000.0 / 120, 0, 1.0, 2.0, 1.0},
      {"60 fps, punctual device", 1000.0 / 60, 0, 1.0, 2.0, 1.0},
      {"144 fps, punctual device", 1000.0 / 144, 0, 1.0, 2.0, 1.0},
      {"240 fps, punctual device", 1000.0 / 240, 0, 1.0, 2.0, 1.0},
      {"120 fps, late mixes", 1000.0 / 120, 5, 1.0, 4.5, 2.0},
      {"60 fps, late mixes", 1000.0 / 60, 5, 1.0, 4.5, 2.0},
      {"144 fps, late mixes", 1000.0 / 144, 5, 1.0, 4.5, 2.0},
      {"240 fps, late mixes", 1000.0 / 240, 5, 1.0, 4.5, 2.0},
      {"device 0.05% slow", 1000.0 / 120, 2, 0.9995, 4.5, 2.0},
      {"device 0.05% fast", 1000.0 / 120, 2, 1.0005, 4.5, 2.0},
  };
  for (const Case& c : cases) {
    Device device;
    device.maxStepDelayMs = c.maxStepDelayMs;
    device.rate = c.rate;
    Playback run = simulate(device, 30, c.frameMs, 6000);
    EXPECT_LT(worst(run.errors), c.tolerance) << c.name;
    EXPECT_LT(std::abs(mean(run.errors)), c.meanTolerance) << c.name;
    EXPECT_TRUE(run.monotonic) << c.name;
  }
}

// The clock reads the device once a frame, and a mixer that wakes every half
// period is on time only now and then: the line must rest on the few steps
// read soon after an on-time mix, at every frame rate and for a device clock
// a little slower or faster than the host's. Measured once the clock has
// seen twelve seconds of steps.
TEST(PlaybackClockTest, AMixerRarelyOnTimeIsFollowedFromItsPunctualSteps) {
  double sumOfMeans = 0;
  int runs = 0;
  for (double fps : {60.0, 144.0, 240.0}) {
    for (double rate : {1.0, 0.9998, 1.0002}) {
      Device device;
      device.wakesEveryHalfPeriod = true;
      device.rate = rate;
      Playback run = simulate(device, 60, 1000.0 / fps, 14000);
      const double runMean = mean(run.errors);
      sumOfMeans += std::abs(runMean);
      ++runs;
      EXPECT_LT(std::abs(runMean), 1.75) << fps << " fps, rate " << rate;
      EXPECT_LT(worst(run.errors), 5.0) << fps << " fps, rate " << rate;
      EXPECT_TRUE(run.monotonic) << fps << " fps, rate " << rate;
    }
  }
  EXPECT_LT(sumOfMeans / runs, 1.0) << "the clock's mean distance from the device, over every rate and drift";
}

TEST(PlaybackClockTest, BeforeTheStartIsHeardThePositionRunsOnFromTheFirstReading) {
  // Played from 1500 ms on a device with 47 ms of latency: before the first
  // mix it reports the start still 47 ms away.
  host::PlaybackClock clock;
  clock.reset(1500);
  EXPECT_EQ(clock.update(1453, 0, 20), 1453);
  EXPECT_EQ(clock.update(1453, 20, 20), 1473);
  // The first mix, seen at 40 ms, agrees.
  EXPECT_EQ(clock.update(1493, 40, 20), 1493);
  EXPECT_NEAR(clock.update(1493, 50, 20), 1503, 0.1);
  EXPECT_NEAR(clock.update(1513, 60, 20), 1513, 0.1);
}

// A mixer starved for a while on a loaded machine: its steps come 20 to
// 31 ms late for 40 to 150 ms, then it catches up. The heard sound follows
// the device's schedule all along. Read once a frame, or every millisecond
// as the loop reads it while it waits.
TEST(PlaybackClockTest, AStarvedMixerNeverMovesTheClockBackAndItGlidesBackOnTime) {
  for (double frameMs : {1000.0 / 60, 1000.0 / 144, 1000.0 / 240, 1.0}) {
    Device device;
    device.maxStepDelayMs = 2;
    std::mt19937 random(11);
    // Starve some stretches: a step inside one is seen only at its end.
    std::vector<std::pair<double, double>> starved;
    for (double at = 1000; at < 20000; at += 700) {
      const double length = std::uniform_real_distribution<double>(40, 150)(random);
      starved.emplace_back(at, at + length);
    }
    std::vector<double> lateness;
    for (size_t i = 0; i < starved.size(); ++i) lateness.push_back(std::uniform_real_distribution<double>(20, 31)(random));
    double seen = -1e9;  // a step once seen stays seen
    auto reported = [&](double now) {
      double late = 0;
      for (size_t i = 0; i < starved.size(); ++i) {
        if (now >= starved[i].first && now < starved[i].second) late = lateness[i];
      }
      seen = std::max(seen, device.reported(now - late));
      return seen;
    };
    host::PlaybackClock clock;
    clock.reset(0);
    double previous = -1e9;
    double sum = 0;
    double worstAfterGlide = 0;
    int count = 0;
    for (double now = 0; now < 20000; now += frameMs) {
      const double position = clock.update(reported(now), now, device.periodMs);
      ASSERT_GE(position, previous) << "at " << now << " ms, " << frameMs << " ms frames";
      previous = position;
      if (now < 600) continue;
      const double error = position - device.truth(now);
      sum += error;
      ++count;
      // 250 ms after a starved stretch the clock is back on the device.
      bool settled = true;
      for (const auto& [from, to] : starved) settled = settled && !(now >= from && now < to + 250);
      if (settled) worstAfterGlide = std::max(worstAfterGlide, std::abs(error));
    }
    EXPECT_LT(std::abs(sum / count), 2.0) << frameMs << " ms frames";
    EXPECT_LT(worstAfterGlide, 2.5) << frameMs << " ms frames";
  }
}

// A loop behind its frame rate reads the device only at its frames; frames
// that take about half a mixer period each come by the steps at nearly the
// same phase for seconds, none soon after them. Dated by another reader's
// sooner sighting of each mix (up to `seenWithinMs` after it), the steps
// keep the clock's line on the device; dated by the frames alone it sits
// late.
double meanErrorOfABehindLoop(double seenWithinMs, bool& monotonic) {
  Device device;
  device.wakesEveryHalfPeriod = true;
  host::PlaybackClock clock;
  clock.reset(0);
  std::mt19937 random(5);
  std::uniform_real_distribution<double> frameMs(device.periodMs / 2 - 0.1, device.periodMs / 2 + 0.1);
  std::uniform_real_distribution<double> seenAfterMs(0, seenWithinMs);
  double previous = -1e9;
  double sum = 0;
  int count = 0;
  monotonic = true;
  for (double now = 0; now < 40000; now += frameMs(random)) {
    for (double readAt : {now, now + 1.2}) {
      const double heard = device.reported(readAt);
      const double seen = std::min(readAt, device.lastStepAtMs + seenAfterMs(random));
      const double position = seenWithinMs > 0 ? clock.update(heard, readAt, device.periodMs, seen)
                                                : clock.update(heard, readAt, device.periodMs);
      monotonic = monotonic && position >= previous;
      previous = position;
      if (readAt > 14000) {
        sum += position - device.truth(readAt);
        ++count;
      }
    }
  }
  return sum / count;
}

TEST(PlaybackClockTest, StepsDatedBySoonerSightingsKeepALoopThatRunsBehindOnTheDevice) {
  bool monotonic = false;
  const double framesOnly = meanErrorOfABehindLoop(0, monotonic);
  EXPECT_TRUE(monotonic);
  const double sighted = meanErrorOfABehindLoop(1.0, monotonic);
  EXPECT_TRUE(monotonic);
  EXPECT_LT(std::abs(sighted), 0.6) << framesOnly << " " << sighted;
  EXPECT_GT(std::abs(framesOnly), std::abs(sighted) + 0.5) << framesOnly << " " << sighted;
}

TEST(PlaybackClockTest, ASightingLaterThanTheReadDatesNothing) {
  // The clock takes the sooner of the two: a sighting after the read (the
  // watcher came by later) gives the same line as none.
  Device plain;
  Device late;
  host::PlaybackClock a;
  host::PlaybackClock b;
  a.reset(0);
  b.reset(0);
  for (double now = 0; now < 3000; now += 7.3) {
    const double left = a.update(plain.reported(now), now, plain.periodMs);
    const double right = b.update(late.reported(now), now, late.periodMs, now + 5);
    ASSERT_DOUBLE_EQ(left, right) << now;
  }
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
  // It waits no further ahead than a step could come late: two periods and
  // the slack.
  double stalled = advance(500, false);
  EXPECT_GE(stalled, heard);
  EXPECT_LE(stalled, heard + 2 * 20 + host::PlaybackClock::kSlackMs);
}

}  // namespace
