// The rich presence while a song plays: every step sends the playing texts
// with a start time, so the chat application can show the time left.
#include <gtest/gtest.h>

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
  decltype(DiscordClient::clock) savedClock = DiscordClient::clock;
};

TEST_F(PlayPresenceTest, EveryStepOfTheSongSendsThePresenceWithItsTimes) {
  int timed = 0;
  DiscordClient::clock = [&timed] {
    ++timed;
    return 1700000000000.0;
  };
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  runTo(200);  // the song has started
  const int32_t firstStep = play->curStep;
  const int before = timed;
  runTo(200 + 150 * 6);  // six steps of 150 ms
  EXPECT_EQ(play->curStep - firstStep, 6);
  EXPECT_EQ(timed - before, 6) << "one timed presence per step";
}

}  // namespace
}  // namespace beatwick::test
