// The music clock: start values, tempo and hit-window settings, the tempo map
// built from a chart's sections, and music position to step and beat.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "source/song/Conductor.h"
#include "source/song/Song.h"
#include "tests/source/song/SongDataTest.h"

namespace beatwick {
namespace {

class ConductorTest : public test::SongDataTest {};

Section sectionOf(int steps, bool changeBPM = false, std::optional<double> bpm = std::nullopt) {
  Section section(steps);
  section.changeBPM = changeBPM;
  section.bpm = bpm;
  return section;
}

TEST_F(ConductorTest, StartValuesAndTempoChange) {
  EXPECT_DOUBLE_EQ(Conductor::bpm, 100);
  EXPECT_DOUBLE_EQ(Conductor::crochet, 600);
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 150);
  EXPECT_EQ(Conductor::safeFrames, 10);
  EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, 166);
  EXPECT_DOUBLE_EQ(Conductor::timeScale, 1.0);
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());

  EXPECT_TRUE(Conductor::changeBPM(150));
  EXPECT_DOUBLE_EQ(Conductor::crochet, 400);
  EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
}

// A frame reaches the screen a lead after it started; the song clock is read
// later in its update, so from that reading the frame is seen that much
// sooner. Notes placed by the frame's whole lead were drawn ahead.
TEST_F(ConductorTest, TheShownLeadCountsFromTheClocksReading) {
  const double kNaN = std::nan("");
  struct Case {
    double lead, frameStart, readAt, expected;
  } cases[] = {
      {12, 100, 100, 12},      // read as the frame started
      {12, 100, 101.5, 10.5},  // read after the streams were fed
      {12, 100, 130, 0},       // read after the frame was due on screen: not before the reading
      {12, 100, 95, 12},       // an earlier frame's reading
      {12, 100, kNaN, 12},     // never read
      {0, 100, 102, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(Conductor::leadAfterReading(c.lead, c.frameStart, c.readAt), c.expected)
        << "lead " << c.lead << ", read " << c.readAt - c.frameStart << " ms into the frame";
  }
}

TEST_F(ConductorTest, TempoWithoutAValueIsIgnored) {
  Conductor::changeBPM(150);
  for (double tempo : {0.0, -20.0, double(NAN), double(INFINITY)}) {
    EXPECT_FALSE(Conductor::changeBPM(tempo));
    EXPECT_DOUBLE_EQ(Conductor::bpm, 150);
    EXPECT_DOUBLE_EQ(Conductor::stepCrochet, 100);
  }
}

TEST_F(ConductorTest, HitWindowFollowsTheFramesSetting) {
  struct Case {
    rt::Dynamic frames;
    int safeFrames;
    double safeZone;
  };
  for (const Case& c : std::vector<Case>{{5, 5, 83}, {9, 9, 150}, {10, 10, 166}, {12, 12, 200}, {7.9, 7, 116},
                                         {rt::Dynamic(), 0, 0}}) {
    setting("frames", c.frames);
    Conductor::recalculateTimings();
    EXPECT_EQ(Conductor::safeFrames, c.safeFrames) << c.frames.toString();
    EXPECT_DOUBLE_EQ(Conductor::safeZoneOffset, c.safeZone) << c.frames.toString();
    EXPECT_DOUBLE_EQ(Conductor::timeScale, c.safeZone / 166) << c.frames.toString();
  }
}

TEST_F(ConductorTest, TempoMapFromSections) {
  struct Case {
    const char* what;
    std::vector<Section> sections;
    std::vector<BpmChange> expected;
  };
  std::vector<Case> cases = {
      {"change in the third section",
       {sectionOf(16), sectionOf(16), sectionOf(16, true, 240), sectionOf(16, true, 240)},
       {{32, 4000, 240}}},
      {"first section repeats the chart tempo", {sectionOf(16, true, 120), sectionOf(16)}, {}},
      {"no changes", {sectionOf(16), sectionOf(16)}, {}},
      {"a changing section counts with its new tempo",
       {sectionOf(16, true, 60), sectionOf(8, true, 120), sectionOf(16, true, 240)},
       {{0, 0, 60}, {16, 4000, 120}, {24, 5000, 240}}},
      {"a change flag without a tempo is ignored",
       {sectionOf(16), sectionOf(16, true), sectionOf(16, true, 0), sectionOf(16, true, 60)},
       {{48, 6000, 60}}},
      {"the flag off ignores the section's tempo", {sectionOf(16, false, 60), sectionOf(16, true, 60)},
       {{16, 2000, 60}}},
  };
  for (const Case& c : cases) {
    Song chart("Wobbet", c.sections, 120);
    Conductor::mapBPMChanges(chart);
    ASSERT_EQ(Conductor::bpmChangeMap.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(Conductor::bpmChangeMap[i].stepTime, c.expected[i].stepTime) << c.what;
      EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap[i].songTime, c.expected[i].songTime) << c.what;
      EXPECT_DOUBLE_EQ(Conductor::bpmChangeMap[i].bpm, c.expected[i].bpm) << c.what;
    }
    EXPECT_DOUBLE_EQ(Conductor::bpm, 100) << c.what << ": the map leaves the tempo alone";
  }
}

TEST_F(ConductorTest, PositionToStepAndBeat) {
  Song chart("Wobbet", {sectionOf(16), sectionOf(16), sectionOf(16, true, 240)}, 120);
  Conductor::mapBPMChanges(chart);
  struct Case {
    double tempo;
    double position;
    int step;
    int beat;
  };
  // Before the change at 4000 ms the song runs at 120 bpm (125 ms steps);
  // from it on, steps count from step 32 at the current step length.
  for (const Case& c : std::vector<Case>{{120, 0, 0, 0},
                                         {120, 124.9, 0, 0},
                                         {120, 125, 1, 0},
                                         {120, 3999, 31, 7},
                                         {240, 4000, 32, 8},
                                         {240, 4062.5, 33, 8},
                                         {240, 4250, 36, 9},
                                         {120, -10, -1, -1}}) {
    Conductor::changeBPM(c.tempo);
    EXPECT_EQ(Conductor::stepAt(c.position), c.step) << c.position;
    EXPECT_EQ(Conductor::beatAt(c.position), c.beat) << c.position;
  }
  EXPECT_EQ(Conductor::lastChangeAt(3999).stepTime, 0);
  EXPECT_DOUBLE_EQ(Conductor::lastChangeAt(4000).bpm, 240);
}

// Sections of up to 999 steps, as many as a chart holds: the map's step
// counts are summed in 64 bits, and a position beyond what an Int holds
// wraps as Int conversions do instead of overflowing.
TEST_F(ConductorTest, StepSumsBeyondAnIntDoNotOverflow) {
  std::vector<Section> sections(3, sectionOf(Section::MAX_LENGTH_IN_STEPS));
  sections.push_back(sectionOf(16, true, 200));
  Song chart("Wobbet", sections, 100);
  Conductor::mapBPMChanges(chart);
  ASSERT_EQ(Conductor::bpmChangeMap.size(), 1u);
  EXPECT_EQ(Conductor::bpmChangeMap[0].stepTime, 3 * Section::MAX_LENGTH_IN_STEPS);

  Conductor::bpmChangeMap = {{int64_t{3'000'000'000}, 1000, 100}};
  Conductor::changeBPM(100);
  EXPECT_EQ(Conductor::stepAt(1000 + 150 * 4), static_cast<int32_t>(int64_t{3'000'000'004} - (int64_t{1} << 32)));
}

TEST_F(ConductorTest, ChartWithoutATempoLeavesTheMapEmpty) {
  Song chart("Wobbet", {sectionOf(16), sectionOf(16, true, 200)}, 0);
  Conductor::mapBPMChanges(chart);
  EXPECT_TRUE(Conductor::bpmChangeMap.empty());
}

}  // namespace
}  // namespace beatwick
