// Presses judged at the moment they happened: keys go down through the
// keyboard's stage events, stamped on a host clock these tests drive by
// hand, between two updates of play. The rating, the signed offset the timing
// text shows, the order of the presses of one update, a tap that goes down
// and up inside one update, and a release that ends a hold between updates.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brindlekit/input/keyboard/BkKey.h"
#include "display/events/KeyboardEvent.h"
#include "source/stage/Character.h"
#include "source/stage/Zovrel.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

class PressTimingTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    useHostClock();
  }
  // The key going down or up at host time `atMs`, as the stage delivers it.
  void key(int code, bool down, double atMs) {
    display::KeyboardEvent event(down ? display::KeyboardEvent::KEY_DOWN : display::KeyboardEvent::KEY_UP, 0,
                                 static_cast<uint32_t>(code));
    event.timeMs = atMs;
    down ? brindlekit::BkG::keys->onKeyDown(event) : brindlekit::BkG::keys->onKeyUp(event);
  }
  // Steps until the next step takes the clock past song time `time`; the
  // host time at which the clock will be at `time` is returned.
  double stepToJustBefore(double time) {
    while (Conductor::songPosition + kStepMs < time) step();
    return hostMs + (time - Conductor::songPosition);
  }
};

TEST_F(PressTimingTest, APressBetweenTwoUpdatesIsJudgedAtItsOwnTime) {
  struct Case {
    double offset;  // the press's song time minus the note's
    const char* rating;
    const char* timingText;
  };
  const std::vector<Case> cases = {
      {0, "sick", "0ms"},        {-3.25, "sick", "-3.25ms"}, {6.5, "sick", "6.5ms"},
      {-44.5, "sick", "-44.5ms"}, {52.75, "good", "52.75ms"}, {-100.125, "bad", "-100.125ms"},
  };
  std::vector<std::vector<ChartNote>> sections(1);
  for (size_t i = 0; i < cases.size(); ++i) sections[0].push_back({1000 + 400.0 * static_cast<double>(i), 0});
  start(makeChart("Wobbet", 100, sections));
  for (size_t i = 0; i < cases.size(); ++i) {
    const double noteTime = 1000 + 400.0 * static_cast<double>(i);
    const double pressedAt = stepToJustBefore(noteTime + cases[i].offset);
    key(BkKey::LEFT, true, pressedAt);
    key(BkKey::LEFT, false, pressedAt + 1);
    const int32_t judgedBefore = PlayState::sicks + PlayState::goods + PlayState::bads;
    step();
    ASSERT_EQ(PlayState::sicks + PlayState::goods + PlayState::bads, judgedBefore + 1) << cases[i].offset;
    // The update's own clock is up to a step later than the press.
    EXPECT_GT(Conductor::songPosition, noteTime + cases[i].offset);
    EXPECT_NEAR(play->lastJudgedOffset, cases[i].offset, 1e-9);
    ASSERT_TRUE(play->currentTimingShown);
    EXPECT_EQ(play->currentTimingShown->text, cases[i].timingText);
    step();
  }
  EXPECT_EQ(PlayState::sicks, 4);
  EXPECT_EQ(PlayState::goods, 1);
  EXPECT_EQ(PlayState::bads, 1);
  EXPECT_EQ(PlayState::misses, 0);
}

TEST_F(PressTimingTest, PressesOfOneUpdateKeepTheirOrder) {
  // Ghost tapping off and no note near: every press is a miss, and the last
  // one pressed is the miss pose the player's character is left in.
  setting("ghost", rt::Dynamic(false));
  start(makeChart("Wobbet", 100, {{{6000, 0}}}));
  struct Case {
    int first, second;
    const char* lastPose;
  };
  const std::vector<Case> cases = {{BkKey::RIGHT, BkKey::LEFT, "singLEFTmiss"},
                                   {BkKey::LEFT, BkKey::RIGHT, "singRIGHTmiss"},
                                   {BkKey::UP, BkKey::DOWN, "singDOWNmiss"}};
  for (const Case& c : cases) {
    const double at = stepToJustBefore(Conductor::songPosition + 2 * kStepMs);
    const int32_t missesBefore = PlayState::misses;
    key(c.first, true, at - 3);
    key(c.second, true, at - 1);
    step();
    EXPECT_EQ(PlayState::misses, missesBefore + 2);
    EXPECT_EQ(*PlayState::zovrel->currentAnimName(), c.lastPose);
    key(c.first, false, hostMs);
    key(c.second, false, hostMs);
    step();
  }
}

TEST_F(PressTimingTest, ATapInsideOneUpdateCountsOnce) {
  setting("ghost", rt::Dynamic(false));
  start(makeChart("Wobbet", 100, {{{1000, 1}, {1500, 1}}}));
  const double at = stepToJustBefore(1000);
  key(BkKey::DOWN, true, at);
  key(BkKey::DOWN, false, at + 0.5);
  step();
  EXPECT_EQ(play->saveNotes, std::vector<double>{1000});
  EXPECT_NEAR(play->lastJudgedOffset, 0, 1e-9);
  // The release the next update sees presses nothing.
  steps(3);
  EXPECT_EQ(play->saveNotes, std::vector<double>{1000});
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(play->totalPlayed, 1);
}

TEST_F(PressTimingTest, AReleaseBetweenUpdatesEndsTheHoldAtItsOwnTime) {
  // A held note at 1000 ms of 600 ms: pieces at 1150, 1300, 1450 and 1600
  // (a step is 150 ms at 100 bpm), each played while held once it is within
  // half the hit window ahead. The key goes up at 1370 ms, between two
  // updates, after the last update before it left the 1450 piece just out of
  // reach: the hold reached it by the moment of the release, so it is played;
  // the 1600 piece is not.
  start(makeChart("Wobbet", 100, {{{1000, 2, 600}}}));
  const double pressedAt = stepToJustBefore(1000);
  key(BkKey::UP, true, pressedAt);
  step();
  ASSERT_EQ(play->saveNotes.size(), 1u);
  const double releasedAt = stepToJustBefore(1370);
  const auto unplayedPieces = [&] {
    std::vector<double> times;
    play->notes->walk([&](brindlekit::BkBasic* m) {
      auto* note = static_cast<Note*>(m);
      if (note->isSustainNote && !note->wasGoodHit) times.push_back(note->strumTime);
    });
    std::sort(times.begin(), times.end());
    return times;
  };
  ASSERT_EQ(unplayedPieces(), (std::vector<double>{1450, 1600}));
  key(BkKey::UP, false, releasedAt);
  step();
  EXPECT_EQ(unplayedPieces(), std::vector<double>{1600});
  steps(30);
  EXPECT_EQ(unplayedPieces(), std::vector<double>{1600}) << "nothing is played after the release";
}

}  // namespace
}  // namespace beatwick::test
