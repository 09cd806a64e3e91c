// The rich presence while a song plays: every step sends the playing texts
// with a start time, so the chat application can show the time left, and so
// does a resume once the song runs; a resume during the count-in is untimed.
#include <gtest/gtest.h>

#include "brindlekit/BkSubState.h"
#include "source/online/DiscordClient.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

class PlayPresenceTest : public PlayTest {
 protected:
  void TearDown() override {
    DiscordClient::clock = savedClock;
    PlayTest::TearDown();
  }
  // Counts the presences sent with a start time.
  void countTimed() {
    DiscordClient::clock = [this] {
      ++timed;
      return 1700000000000.0;
    };
  }
  // Pauses and resumes; answers how many timed presences the resume sent.
  int timedOnResume() {
    play->paused = true;
    play->openSubState(rt::make<brindlekit::BkSubState>());
    step();
    const int before = timed;
    play->closeSubState();
    const int sent = timed - before;
    step();
    return sent;
  }
  decltype(DiscordClient::clock) savedClock = DiscordClient::clock;
  int timed = 0;
};

TEST_F(PlayPresenceTest, EveryStepOfTheSongSendsThePresenceWithItsTimes) {
  countTimed();
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  runTo(200);  // the song has started
  const int32_t firstStep = play->curStep;
  const int before = timed;
  runTo(200 + 150 * 6);  // six steps of 150 ms
  EXPECT_EQ(play->curStep - firstStep, 6);
  EXPECT_EQ(timed - before, 6) << "one timed presence per step";
}

TEST_F(PlayPresenceTest, AResumeIsTimedOnceTheSongRunsAndUntimedDuringTheCountIn) {
  countTimed();
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  steps(30);
  ASSERT_TRUE(play->startTimer);
  ASSERT_FALSE(play->startTimer->finished) << "still counting in";
  EXPECT_EQ(timedOnResume(), 0);
  runTo(200);
  ASSERT_TRUE(play->startTimer->finished) << "the song has started";
  EXPECT_EQ(timedOnResume(), 1);
}

}  // namespace
}  // namespace beatwick::test
