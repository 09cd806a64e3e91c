#include "host/FrameWait.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/PlaybackClock.h"
#include "tests/host/FakeMixer.h"

namespace {

// The wait driven by hand: time moves only by what the wait blocks and
// sleeps; each sighting reads a playback clock against a simulated mixer.
struct HandDrivenWait : host::FrameWait::Steps {
  double now = 0;
  bool playing = true;
  // When set, every block ends at once on an event.
  bool eventWaiting = false;
  hosttest::FakeMixer* mixer = nullptr;
  host::PlaybackClock* clock = nullptr;
  int blocks = 0;
  int sightings = 0;
  std::vector<int> blockedMs;

  double nowMs() override { return now; }
  bool block(int ms) override {
    ++blocks;
    blockedMs.push_back(ms);
    if (eventWaiting) return true;
    now += ms;
    return false;
  }
  void sleep(double ms) override { now += ms; }
  bool sight() override {
    if (!playing) return false;
    ++sightings;
    if (clock) clock->update(mixer->reported(now), now, mixer->periodMs);
    return true;
  }
};

// A frame loop at `fps` on a mixer that is rarely on time: each frame reads
// the clock at its update and again at its draw (where the error is taken,
// after twelve seconds of steps), then waits for the next frame, reading the
// clock there too unless `sightWhileWaiting` is off.
struct LoopRun {
  double meanError = 0;
  double sightingsPerFrame = 0;
  bool monotonic = true;
};

LoopRun runLoop(double fps, double rate, bool sightWhileWaiting) {
  hosttest::FakeMixer mixer;
  mixer.wakesEveryHalfPeriod = true;
  mixer.rate = rate;
  host::PlaybackClock clock;
  clock.reset(0);
  HandDrivenWait wait;
  wait.mixer = &mixer;
  wait.clock = &clock;
  wait.playing = sightWhileWaiting;
  const double periodMs = 1000.0 / fps;
  double sum = 0;
  int counted = 0;
  int frames = 0;
  double previous = -1e9;
  for (double next = 0; next < 40000; next += periodMs) {
    wait.now = std::max(wait.now, next);
    clock.update(mixer.reported(wait.now), wait.now, mixer.periodMs);
    wait.now += 1.2;  // the update
    const double drawn = clock.update(mixer.reported(wait.now), wait.now, mixer.periodMs);
    if (drawn < previous) return {0, 0, false};
    previous = drawn;
    if (wait.now > 14000) {
      sum += drawn - mixer.truth(wait.now);
      ++counted;
    }
    wait.now += 0.8;  // the draw and the swap
    ++frames;
    host::FrameWait::until(next + periodMs, wait);
  }
  return {sum / counted, static_cast<double>(wait.sightings) / frames, true};
}

// At 60 fps the loop waits ~14 ms a frame: a step that falls in the wait is
// first seen at the next frame, up to the wait late, and the clock's line
// sits low. Read during the wait, the steps are seen as soon at 60 fps as at
// 240, and the clock is as close to the device.
TEST(FrameWaitTest, SightingsDuringALongWaitTightenTheClocksLine) {
  double framesOnlySum = 0;
  double sightedSum = 0;
  for (double rate : {1.0, 0.9998, 1.0002}) {
    const LoopRun framesOnly = runLoop(60, rate, false);
    const LoopRun sighted = runLoop(60, rate, true);
    ASSERT_TRUE(framesOnly.monotonic && sighted.monotonic) << rate;
    // A reading a millisecond at most, all through the wait.
    EXPECT_GE(sighted.sightingsPerFrame, 14) << rate;
    EXPECT_LT(std::abs(sighted.meanError), 0.4) << "60 fps, rate " << rate;
    framesOnlySum += std::abs(framesOnly.meanError);
    sightedSum += std::abs(sighted.meanError);
    for (double fps : {144.0, 240.0}) {
      const LoopRun faster = runLoop(fps, rate, true);
      EXPECT_TRUE(faster.monotonic) << fps << " fps, rate " << rate;
      EXPECT_LT(std::abs(faster.meanError), 0.4) << fps << " fps, rate " << rate;
    }
  }
  // The same loop reading the clock only in its frames sits further off.
  EXPECT_GT(framesOnlySum / 3, sightedSum / 3 + 0.4);
}

TEST(FrameWaitTest, WithNothingPlayingTheWaitBlocksInOnePieceAndEndsOnTime) {
  HandDrivenWait wait;
  wait.playing = false;
  host::FrameWait::until(14.3, wait);
  ASSERT_EQ(wait.blocks, 1);
  EXPECT_EQ(wait.blockedMs[0], 13);
  EXPECT_DOUBLE_EQ(wait.now, 14.3);
  // Nothing left to wait for: nothing is blocked.
  host::FrameWait::until(10, wait);
  EXPECT_EQ(wait.blocks, 1);
}

TEST(FrameWaitTest, WhilePlayingNoBlockIsLongerThanASightingsSpacing) {
  HandDrivenWait wait;
  wait.mixer = nullptr;
  // sight() counts only: no clock to read.
  host::FrameWait::until(14.3, wait);
  EXPECT_DOUBLE_EQ(wait.now, 14.3);
  ASSERT_FALSE(wait.blockedMs.empty());
  for (int ms : wait.blockedMs) EXPECT_EQ(ms, host::FrameWait::kSightEveryMs);
  // One sighting before the first block and one after every block and the
  // last sleep.
  EXPECT_EQ(wait.sightings, wait.blocks + 2);
}

TEST(FrameWaitTest, AnEventEndsTheWaitAtOnce) {
  for (bool playing : {false, true}) {
    HandDrivenWait wait;
    wait.playing = playing;
    wait.eventWaiting = true;
    host::FrameWait::until(14.3, wait);
    EXPECT_EQ(wait.blocks, 1) << playing;
    EXPECT_DOUBLE_EQ(wait.now, 0) << playing;
  }
}

}  // namespace
