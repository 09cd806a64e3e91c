// The song clock on a host clock driven by hand: it takes the music's heard
// position instead of summing frames (so a re-sync counts no frame twice),
// never steps backwards while the music plays, runs on the host's time with
// fractions of a millisecond where there is no music, and dates a moment
// between two readings (a press) at its own song time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "source/song/SongClock.h"

namespace beatwick::test {
namespace {

constexpr double kFrameMs = 1000.0 / 60;

// Readings of a clock that follows music at 60 frames a second, where the
// old clock re-synchronised and then added the frame's time on top.
TEST(SongClockTest, AReSyncCountsNoFrameTwice) {
  SongClock clock;
  clock.start(0, 0);
  double now = 0;
  // The music plays 10 ms behind where frame sums would have put it.
  for (int frame = 1; frame <= 30; ++frame) {
    now += kFrameMs;
    const double heard = now - 10;
    EXPECT_DOUBLE_EQ(clock.follow(heard, now), heard) << frame;
  }
  EXPECT_DOUBLE_EQ(clock.position(), now - 10);
  // The music jumps back 30 ms (an underrun): a re-sync takes it at once...
  EXPECT_DOUBLE_EQ(clock.seek(now - 40, now), now - 40);
  // ...and the next frame is the music's, not the music's plus a frame.
  now += kFrameMs;
  EXPECT_DOUBLE_EQ(clock.follow(now - 40, now), now - 40);
}

TEST(SongClockTest, NeverStepsBackWhileTheMusicPlays) {
  struct Reading {
    double heard, now, expected;
  };
  // The music's position wobbles (a correction of its playback clock, the
  // start held for the output latency): the clock holds instead of going back.
  const std::vector<Reading> readings = {
      {0, 0, 4},         // the count-in ended at 4 ms; the music starts at 0
      {0, 8.3, 4},       // not heard yet
      {2.5, 16.7, 4},    // heard, still behind the count-in's end
      {12.9, 25, 12.9},  // caught up
      {20.8, 33.3, 20.8},
      {20.1, 41.7, 20.8},  // a small correction backwards is held
      {37.4, 50, 37.4},
  };
  SongClock clock;
  clock.start(4, 0);
  double previous = clock.position();
  for (const Reading& r : readings) {
    const double position = clock.follow(r.heard, r.now);
    EXPECT_DOUBLE_EQ(position, r.expected) << "at " << r.now;
    EXPECT_GE(position, previous) << "at " << r.now;
    previous = position;
  }
}

TEST(SongClockTest, WithoutMusicItRunsOnTheHostClock) {
  struct Case {
    std::string name;
    std::vector<double> readingsAt;  // host times; NaN: no host clock (a step of 8 ms)
    bool holdBeforeLast;
    double expected;
  };
  const double none = SongClock::kNoTime;
  const std::vector<Case> cases = {
      {"fractions of a millisecond count", {0.25, 0.5, 1.125}, false, -3000 + 1.125},
      {"a stall adds at most the longest free step", {10, 910}, false, -3000 + 10 + SongClock::kLongestFreeStepMs},
      {"a pause adds nothing", {10, 5000}, true, -3000 + 10},
      {"the host clock going back adds nothing", {10, 4}, false, -3000 + 10},
      {"without a host clock the step's length counts", {none, none}, false, -3000 + 16},
  };
  for (const Case& c : cases) {
    SongClock clock;
    clock.start(-3000, std::isnan(c.readingsAt[0]) ? none : 0);
    for (size_t i = 0; i < c.readingsAt.size(); ++i) {
      if (c.holdBeforeLast && i + 1 == c.readingsAt.size()) clock.hold();
      clock.runFree(c.readingsAt[i], 8);
    }
    EXPECT_DOUBLE_EQ(clock.position(), c.expected) << c.name;
  }
}

TEST(SongClockTest, AMomentBetweenReadingsHasItsOwnSongTime) {
  SongClock clock;
  clock.start(0, 100);
  clock.follow(991.5, 1100);
  // A press 3.25 ms before the reading, one 12 ms after it (the next frame's).
  EXPECT_DOUBLE_EQ(clock.songTimeAt(1096.75), 988.25);
  EXPECT_DOUBLE_EQ(clock.songTimeAt(1112), 1003.5);
  // A press without a time is dated at the reading.
  EXPECT_DOUBLE_EQ(clock.songTimeAt(SongClock::kNoTime), 991.5);
}

}  // namespace
}  // namespace beatwick::test
