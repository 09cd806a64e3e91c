// Frames of play allocate nothing on the main thread once the song runs:
// not at a step (the rich presence is sent with new texts), a beat, a new
// section, nor a hit of any rating (its pop-ups, the score line).
#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "display/TextureUploads.h"
#include "source/online/DiscordClient.h"
#include "source/online/DiscordRpc.h"
#include "tests/source/ThreadAllocations.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

class PlayFrameAllocationTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    if (!ThreadAllocations::available()) GTEST_SKIP() << "allocations are counted through the sanitizer's hooks";
  }
  void TearDown() override {
    DiscordRpc::shutdown();
    DiscordClient::clock = savedClock;
    PlayTest::TearDown();
  }
  // Presses `lane` so that it is judged `late` ms after the note at `time`.
  void hit(double time, int lane, double late) {
    runTo(time + late - kStepMs);
    press(kLaneKeys[lane]);
    step();
    release(kLaneKeys[lane]);
  }

  decltype(DiscordClient::clock) savedClock = DiscordClient::clock;
};

TEST_F(PlayFrameAllocationTest, StepsBeatsSectionsAndHitsOfEveryRatingAllocateNothing) {
  int presences = 0;
  DiscordClient::clock = [&] {
    ++presences;
    return 1700000000000.0;
  };
  // 100 bpm: a step is 150 ms, a section 2.4 s. The opponent sings in the
  // second section; the player's notes are hit sick, good, bad and shit,
  // some twice (a combo of two digits, a score line longer than before).
  std::vector<std::vector<ChartNote>> sections = {
      {{1000, 0}, {1400, 1}, {1800, 2}, {2200, 3}},
      {{2600, 0}, {3000, 1}, {3400, 2}, {3800, 3}},
      {{5000, 0}, {5400, 1, 300}, {6000, 2}, {6400, 3}},
      {{7400, 0}, {7800, 1}, {8200, 2}, {8600, 3}, {9000, 0}, {9400, 1}, {9800, 2}, {10200, 3}},
  };
  auto chart = makeChart("Wobbet", 100, sections);
  chart->notes[1].mustHitSection = false;
  // The client queues what play sends (it connects to nothing here), after
  // a menu's presence without a state.
  DiscordRpc::start({"1", nullptr, nullptr, nullptr});
  DiscordClient::changePresence("In the Freeplay Menu", std::nullopt);
  start(chart);
  runTo(200);  // the song has started
  const int32_t scoreBefore = play->songScore;
  const int32_t stepBefore = play->curStep;
  const int presencesBefore = presences;

  ThreadAllocations allocations;
  hit(1000, 0, 0);     // sick
  hit(1400, 1, 60);    // good
  hit(1800, 2, 110);   // bad
  hit(2200, 3, 150);   // shit
  runTo(4800);  // the opponent's section
  hit(5000, 0, 0);
  runTo(5400 - kStepMs);
  press(kLaneKeys[1]);  // held through its sustain
  runTo(5760);
  release(kLaneKeys[1]);
  hit(6000, 2, 60);
  hit(6400, 3, 0);
  for (int i = 0; i < 8; ++i) hit(7400 + 400 * i, i % 4, 0);
  runTo(10300);
  const uint64_t counted = allocations.allocations();

  EXPECT_EQ(counted, 0u);
  EXPECT_GT(play->curStep - stepBefore, 60) << "the frames counted ran through many steps";
  EXPECT_GT(presences - presencesBefore, 60) << "each of them sent a timed presence";
  EXPECT_GE(PlayState::sicks, 8);
  EXPECT_EQ(PlayState::goods, 2);
  EXPECT_EQ(PlayState::bads, 1);
  EXPECT_EQ(PlayState::shits, 1);
  EXPECT_GT(play->combo, 9) << "the combo showed two digits";
  EXPECT_NE(play->songScore, scoreBefore);
}

// The pictures of the pooled pop-ups (four ratings, ten digits) wait for the
// renderer to upload them ahead and their draw programs are made in the
// frames after the set-up, so the hit that first shows one uploads and
// allocates nothing; once play is left, also with pop-ups showing, they no longer wait.
TEST_F(PlayFrameAllocationTest, PopUpPicturesAreUploadedAheadAndLetGoWithThePlay) {
  const bool tiles = brindlekit::BkG::renderTile;
  brindlekit::BkG::renderTile = true;
  display::TextureUploads::clear();
  // Their graphics' draw programs are made at set-up too (nothing is drawn here).
  const auto factory = brindlekit::BkGraphic::shaderFactory;
  int programs = 0;
  brindlekit::BkGraphic::shaderFactory = [&] {
    ++programs;
    return factory ? factory() : nullptr;
  };
  start(makeChart("Wobbet", 100, {{{1000, 0}, {1400, 1}, {1800, 2}}}));
  steps(PlayState::kPopUpWarmPieces);  // the frames after the set-up make them ready
  brindlekit::BkGraphic::shaderFactory = factory;
  EXPECT_GE(programs, 14);
  const size_t waiting = display::TextureUploads::size();
  EXPECT_GE(waiting, 14u);
  hit(1000, 0, 0);  // its pop-ups are shown (members) as play is left
  ASSERT_EQ(PlayState::sicks, 1);
  game->_state->destroy();
  EXPECT_EQ(display::TextureUploads::size(), waiting - 14);
  game->_state = rt::make<brindlekit::BkState>();
  display::TextureUploads::clear();
  brindlekit::BkG::renderTile = tiles;
}

}  // namespace
}  // namespace beatwick::test
