// Steps and beats of the beat-aware screen and sub-state, taken from the
// music clock across a tempo change: the step table, every step of a long
// frame reported in order, nothing at or below step 0, and the URL rule.
#include <string>
#include <vector>

#include "source/shell/BeatSteps.h"
#include "source/shell/MusicBeatState.h"
#include "source/shell/MusicBeatSubstate.h"
#include "source/song/Conductor.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

class BeatScreen : public MusicBeatState {
 public:
  std::vector<int32_t> steps;
  std::vector<int32_t> beats;
  void stepHit() override {
    steps.push_back(curStep);
    MusicBeatState::stepHit();
  }
  void beatHit() override { beats.push_back(curBeat); }
};

class BeatPanel : public MusicBeatSubstate {
 public:
  std::vector<int32_t> beats;
  void beatHit() override { beats.push_back(curBeat); }
};

class MusicBeatTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Conductor::initStatics();
    // 100 beats per minute (150 ms a step) until step 64 at 9600 ms, then 200 (75 ms a step).
    Conductor::changeBPM(100);
    Conductor::bpmChangeMap = {{0, 0, 100}, {64, 9600, 200}};
  }
  void TearDown() override {
    Conductor::initStatics();
    GameTest::TearDown();
  }
  // Moves the clock as play does: the tempo changes when the song reaches it.
  static void seek(double position) {
    Conductor::songPosition = position;
    Conductor::changeBPM(position >= 9600 ? 200 : 100);
  }
};

struct Row {
  double position;
  int32_t step, beat;
  std::vector<int32_t> stepsHit, beatsHit;
};

TEST_F(MusicBeatTest, StepAndBeatTableAcrossATempoChange) {
  auto screen = rt::make<BeatScreen>();
  auto panel = rt::make<BeatPanel>();
  const std::vector<Row> rows = {
      {-750, -5, -2, {}, {}},          // count-down: negative, nothing fires
      {0, 0, 0, {}, {}},               // step 0 never fires
      {1000, 6, 1, {1, 2, 3, 4, 5, 6}, {1}},  // a long frame: every step, beat 1 among them
      {1049, 6, 1, {}, {}},
      {9599, 63, 15, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                      32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
                      56, 57, 58, 59, 60, 61, 62, 63},
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {9600, 64, 16, {64}, {16}},      // exactly on the change: the new tempo's step
      {9675, 65, 16, {65}, {}},        // 75 ms steps now
      {9900, 68, 17, {66, 67, 68}, {17}},
      {0, 0, 0, {}, {}},               // restart: back to 0, nothing fires
      {150, 1, 0, {1}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "position " << row.position);
    seek(row.position);
    screen->steps.clear();
    screen->beats.clear();
    panel->beats.clear();
    screen->update(0.0083);
    panel->update(0.0083);
    EXPECT_EQ(screen->curStep, row.step);
    EXPECT_EQ(screen->curBeat, row.beat);
    EXPECT_EQ(screen->steps, row.stepsHit);
    EXPECT_EQ(screen->beats, row.beatsHit);
    EXPECT_EQ(panel->curStep, row.step);
    EXPECT_EQ(panel->curBeat, row.beat);
    EXPECT_EQ(panel->beats, row.beatsHit);
  }
  screen->destroy();
  panel->destroy();
}

// A clock that jumps far ahead (a tempo no chart may have, a resync) reports
// the latest steps only: one update stays a few beats' work.
TEST_F(MusicBeatTest, AnUpdateReportsAtMostItsShareOfTheStepsPassedTheLatestInOrder) {
  struct Case {
    int32_t from, to;
    size_t reported;
  };
  const Case cases[] = {
      {0, BeatSteps::kMostStepsPerUpdate, static_cast<size_t>(BeatSteps::kMostStepsPerUpdate)},
      {10, 10 + BeatSteps::kMostStepsPerUpdate + 1, static_cast<size_t>(BeatSteps::kMostStepsPerUpdate)},
      {0, 2'000'000'000, static_cast<size_t>(BeatSteps::kMostStepsPerUpdate)},
      {-2'000'000'000, 2'000'000'000, static_cast<size_t>(BeatSteps::kMostStepsPerUpdate)},
      {100, 130, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
    std::vector<int32_t> steps;
    BeatSteps::walk(c.from, c.to, [&](int32_t step) { steps.push_back(step); });
    ASSERT_EQ(steps.size(), c.reported);
    EXPECT_EQ(steps.back(), c.to);
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i], steps[i - 1] + 1);
  }
  // Through the screen: 2^31 bpm for one update of a second.
  auto screen = rt::make<BeatScreen>();
  Conductor::bpmChangeMap = {};
  Conductor::changeBPM(2147483648.0);
  Conductor::songPosition = 1000;
  screen->update(1.0);
  EXPECT_EQ(screen->steps.size(), static_cast<size_t>(BeatSteps::kMostStepsPerUpdate));
  EXPECT_EQ(screen->steps.back(), screen->curStep);
  EXPECT_EQ(screen->beats.size(), static_cast<size_t>(BeatSteps::kMostStepsPerUpdate / 4));
  screen->destroy();
}

TEST_F(MusicBeatTest, SteppingBackwardsReportsTheNewStepOnce) {
  auto screen = rt::make<BeatScreen>();
  seek(1200);  // step 8
  screen->update(0.01);
  screen->steps.clear();
  seek(600);  // step 4
  screen->update(0.01);
  EXPECT_EQ(screen->steps, (std::vector<int32_t>{4}));
  EXPECT_EQ(screen->beats.back(), 1);
  screen->destroy();
}

TEST_F(MusicBeatTest, UrlsWithoutAnHttpSchemeGetOne) {
  EXPECT_EQ(MusicBeatState::urlToOpen("example.org/game"), "http://example.org/game");
  EXPECT_EQ(MusicBeatState::urlToOpen("https://example.org"), "https://example.org");
  EXPECT_EQ(MusicBeatState::urlToOpen("http://example.org"), "http://example.org");
  EXPECT_EQ(MusicBeatState::urlToOpen("HTTP://example.org"), "http://HTTP://example.org");
}

}  // namespace
}  // namespace beatwick::test
