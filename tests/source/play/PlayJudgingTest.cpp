// The running song under a scripted clock and scripted key presses: note
// placement, the bookkeeping of hits and misses, ghost tapping and mashing,
// bot play and replay play-back, spawning and the note walk, pop-ups that
// leave the member list, death and pausing.
#include <algorithm>
#include <functional>
#include <set>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "source/stage/Character.h"
#include "source/stage/Zovrel.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

class PlayJudgingTest : public PlayTest {
 protected:
  // Runs until the next step takes the clock to `time` (or just past it).
  void runUntilJustBefore(double time) { runTo(time - kStepMs); }
  // Presses the lanes so the press is judged at `time` (+ up to one step).
  void pressAt(double time, std::initializer_list<int> lanes) {
    runUntilJustBefore(time);
    for (int lane : lanes) press(kLaneKeys[lane]);
    step();
    for (int lane : lanes) release(kLaneKeys[lane]);
  }
  std::vector<Note*> onScreen() {
    std::vector<Note*> list;
    play->notes->walk([&](brindlekit::BkBasic* m) { list.push_back(static_cast<Note*>(m)); });
    return list;
  }
};

TEST_F(PlayJudgingTest, PlacementAtTwoSpeedsInBothScrollDirections) {
  struct Row {
    double scrollSpeed;  // the setting; 1 means "the chart's"
    double chartSpeed;
    bool downscroll;
    double speed;  // what the notes use
  };
  const std::vector<Row> rows = {{1, 1, false, 1}, {1, 1, true, 1}, {2.5, 3, false, 2.5},
                                 {3.14159, 1, true, 3.14}, {1, 3, false, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.scrollSpeed << " down " << row.downscroll);
    setting("scrollSpeed", rt::Dynamic(row.scrollSpeed));
    setting("downscroll", rt::Dynamic(row.downscroll));
    auto chart = makeChart("Wobbet", 100, {{{2000, 1}, {2000, 5}}});
    chart->speed = row.chartSpeed;
    start(chart);
    runTo(1000);
    const auto notes = onScreen();
    ASSERT_EQ(notes.size(), 2u);
    for (Note* note : notes) {
      auto* receptor = note->mustPress ? PlayState::playerStrums->at(1) : PlayState::strumLineNotes->at(1);
      const double ahead = 0.45 * (2000 - Conductor::songPosition) * row.speed;
      EXPECT_NEAR(note->y, row.downscroll ? receptor->y - ahead : receptor->y + ahead, 1e-6);
      EXPECT_DOUBLE_EQ(note->x, receptor->x);
    }
  }
}

// A frame drawn at a note's time, as it will be seen (the clock's reading
// plus the time the frame takes to reach the screen): the note's art lies on
// its receptor's, in every lane and both scroll directions.
TEST_F(PlayJudgingTest, ANoteIsOnItsReceptorInTheFrameSeenAtItsTime) {
  useHostClock();
  const double noteTime = 2000;
  for (bool downscroll : {false, true}) {
    for (double leadMs : {0.0, 23.5}) {
      SCOPED_TRACE(::testing::Message() << "down " << downscroll << ", seen " << leadMs << " ms after the update");
      setting("downscroll", rt::Dynamic(downscroll));
      std::vector<ChartNote> notes;
      for (int lane = 0; lane < 8; ++lane) notes.push_back({noteTime, lane});
      start(makeChart("Wobbet", 100, {notes}));
      double lead = 0;
      Conductor::shownLead = [&lead] { return lead; };
      while (Conductor::songPosition + 2 * kStepMs + leadMs < noteTime) step();
      // The next update reads the clock one step on: it is seen at the note's time.
      lead = noteTime - (Conductor::songPosition + kStepMs);
      step();
      ASSERT_NEAR(Conductor::songPosition + lead, noteTime, 1e-6);
      ASSERT_NEAR(lead, leadMs, kStepMs);
      const auto shown = onScreen();
      ASSERT_EQ(shown.size(), 8u);
      for (Note* note : shown) {
        auto* receptor = (note->mustPress ? PlayState::playerStrums : PlayState::strumLineNotes)->at(note->noteData);
        ASSERT_TRUE(receptor);
        const double noteMiddleY = note->y + note->height / 2;
        const double receptorMiddleY = receptor->y + receptor->height / 2;
        EXPECT_NEAR(note->x + note->width / 2, receptor->x + receptor->width / 2, 1) << "lane " << note->noteData;
        EXPECT_NEAR(noteMiddleY, receptorMiddleY, 1) << "lane " << note->noteData;
      }
      Conductor::shownLead = nullptr;
    }
  }
}

TEST_F(PlayJudgingTest, BookkeepingOfAShortChart) {
  // left sick, down good (with a two-piece hold), up bad, right missed, left shit.
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 1, 300}, {2200, 2}, {2800, 3}, {3400, 0}}});
  start(chart);
  pressAt(1000, {0});
  EXPECT_EQ(play->combo, 1);
  EXPECT_EQ(PlayState::sicks, 1);
  EXPECT_NEAR(play->health, 1.1, 1e-9);

  runUntilJustBefore(1660);
  press(BkKey::DOWN);
  step();
  EXPECT_EQ(PlayState::goods, 1);
  runTo(2000);  // held: both hold pieces are played
  release(BkKey::DOWN);
  step();
  EXPECT_EQ(play->totalPlayed, 4);
  EXPECT_EQ(play->combo, 2) << "hold pieces add no combo";

  pressAt(2300, {2});
  EXPECT_EQ(PlayState::bads, 1);
  runTo(2800 + 200);  // right passes unplayed
  EXPECT_EQ(PlayState::misses, 1);
  EXPECT_EQ(play->combo, 0);
  pressAt(3550, {0});
  EXPECT_EQ(PlayState::shits, 1);

  EXPECT_EQ(play->combo, 1) << "a shit resets the combo, then the hit counts";
  EXPECT_EQ(PlayState::misses, 2) << "the passed note and the shit";
  EXPECT_EQ(play->songScore, 350 + 200 + 0 - 10 - 300);
  EXPECT_NEAR(play->health, 1 + 0.1 + 0.04 - 0.06 - 0.075 - 0.04 - 0.2, 1e-9);
  EXPECT_EQ(play->totalPlayed, 7);
  EXPECT_NEAR(play->accuracy, (1 + 0.75 + 1 + 1 + 0.5 + 0 + 0.25) / 7 * 100, 1e-9);
  EXPECT_EQ(play->saveNotes, (std::vector<double>{1000, 1600, 1750, 1900, 2200, 3400}));
}

TEST_F(PlayJudgingTest, LatePressesAreRatedOnTheClockTheyAreJudgedOn) {
  start(makeChart("Wobbet", 100, {{{1000, 0}}}));
  // Just inside the window: a "shit". A press whose step takes the clock past
  // the window is no hit at all, although the note was hittable on the clock
  // before that step.
  pressAt(1000 + 155, {0});
  EXPECT_EQ(PlayState::shits, 1);
  EXPECT_EQ(play->songScore, -300);

  start(makeChart("Wobbet", 100, {{{1000, 0}}}));
  setting("ghost", rt::Dynamic(true));
  pressAt(1000 + 166, {0});
  EXPECT_EQ(PlayState::shits + PlayState::sicks + PlayState::goods + PlayState::bads, 0);
}

TEST_F(PlayJudgingTest, GhostTappingAndMashing) {
  auto chart = makeChart("Wobbet", 100, {{{2000, 0}, {4000, 0}}});
  // Ghost tapping off: a press without a note is a miss; a note lane and an
  // empty lane pressed together hit nothing and miss both.
  start(chart);
  pressAt(1000, {3});
  EXPECT_EQ(PlayState::misses, 1);
  EXPECT_NEAR(play->health, 0.96, 1e-9);
  EXPECT_EQ(play->songScore, -10);
  EXPECT_EQ(*PlayState::zovrel->currentAnimName(), "singRIGHTmiss");
  pressAt(2000, {0, 3});
  EXPECT_EQ(PlayState::misses, 3);
  EXPECT_EQ(PlayState::sicks, 0);

  // Ghost tapping on: presses without a note cost nothing; a stray press
  // beside a hittable note is a mash violation, the tenth in a row a miss.
  setting("ghost", rt::Dynamic(true));
  start(chart);
  pressAt(1000, {3});
  EXPECT_EQ(PlayState::misses, 0);
  runUntilJustBefore(1900);
  for (int i = 1; i <= 10; ++i) {
    press(BkKey::LEFT);
    press(BkKey::RIGHT);
    step();
    release(BkKey::LEFT);
    release(BkKey::RIGHT);
    step();
    EXPECT_EQ(PlayState::misses, i == 10 ? 1 : 0) << "press " << i;
  }
  EXPECT_EQ(play->mashViolations, 9);
  EXPECT_EQ(play->scoreTxt->color & 0xFFFFFFu, 0xFF0000u);
  pressAt(Conductor::songPosition + kStepMs, {0});
  EXPECT_EQ(PlayState::sicks + PlayState::goods + PlayState::bads + PlayState::shits, 1);
  EXPECT_EQ(play->mashViolations, 8);
  EXPECT_EQ(play->scoreTxt->color & 0xFFFFFFu, 0xFFFFFFu);
}

TEST_F(PlayJudgingTest, NotesOfOneLaneCloserThanTenMsCountOnce) {
  start(makeChart("Wobbet", 100, {{{2000, 2}, {2005, 2}, {2300, 2}}}));
  pressAt(2000, {2});
  EXPECT_EQ(play->totalPlayed, 1) << "the duplicate leaves without a hit or a miss";
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(onScreen().size(), 1u);
}

TEST_F(PlayJudgingTest, DueNotesSpawnTogetherAndARemovalSkipsNothing) {
  // An opponent's chord plays both notes in the update that reaches them.
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1000, 1}, {1000, 2}, {1030, 3}}}, false);
  start(chart);
  runTo(-2000);
  EXPECT_EQ(onScreen().size(), 4u) << "every due note spawns in the same update";
  runUntilJustBefore(1000);
  EXPECT_EQ(onScreen().size(), 4u);
  step();
  ASSERT_GE(Conductor::songPosition, 1000);
  EXPECT_EQ(onScreen().size(), 1u) << "the three notes at 1000 are all played now";
  EXPECT_EQ(*PlayState::tolp->currentAnimName(), "singUP");
  runTo(1030);
  EXPECT_TRUE(onScreen().empty());
}

TEST_F(PlayJudgingTest, BotPlayAndReplayPlayBackMatchTheRecordedRun) {
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 1}, {2200, 2}, {2800, 3}, {3400, 1}}});
  // The recorded run: the third and fifth notes are missed.
  start(chart);
  pressAt(1000, {0});
  pressAt(1600, {1});
  pressAt(2800, {3});
  runTo(3800);
  const std::vector<double> recorded = play->saveNotes;
  const int32_t recordedMisses = PlayState::misses;
  ASSERT_EQ(recorded, (std::vector<double>{1000, 1600, 2800}));
  ASSERT_EQ(recordedMisses, 2);

  // Replay play-back: the replay's settings for the play, the same notes hit.
  setting("botplay", rt::Dynamic(false));
  setting("scrollSpeed", rt::Dynamic(2.0));
  setting("downscroll", rt::Dynamic(false));
  PlayState::loadRep = true;
  PlayState::rep = rt::make<Replay>("na");
  PlayState::rep->replay.songNotes = recorded;
  PlayState::rep->replay.noteSpeed = 1.5;
  PlayState::rep->replay.isDownscroll = true;
  start(chart);
  EXPECT_TRUE(play->settings().botplay);
  EXPECT_TRUE(play->settings().downscroll);
  EXPECT_GE(play->indexOf(play->replayTxt.get()), 0);
  EXPECT_EQ(play->indexOf(play->botPlayState.get()), -1);
  runTo(3800);
  EXPECT_EQ(PlayState::misses, recordedMisses);
  EXPECT_EQ(PlayState::goods, 3) << "bot play rates every hit good";
  EXPECT_TRUE(play->saveNotes.empty()) << "nothing is recorded while playing back";
  play->endSong();
  EXPECT_EQ(brindlekit::BkG::save->data->get("scrollSpeed").toFloat(), 2.0) << "the player's own settings come back";
  EXPECT_FALSE(brindlekit::BkG::save->data->get("botplay").asBool());
  EXPECT_FALSE(brindlekit::BkG::save->data->get("downscroll").asBool());

  // Bot play alone hits everything.
  PlayState::loadRep = false;
  setting("botplay", rt::Dynamic(true));
  start(chart);
  runTo(3800);
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(PlayState::goods, 5);
  EXPECT_LT(PlayState::zovrel->holdTimer, 1) << "the hold timer counts seconds";
}

TEST_F(PlayJudgingTest, AThousandHitsLeaveTheMemberCountBounded) {
  std::vector<ChartNote> notes;
  for (int i = 0; i < 1000; ++i) notes.push_back({1000.0 + i * 60, i % 4});
  setting("botplay", rt::Dynamic(true));
  start(makeChart("Wobbet", 100, {notes}));
  const int32_t before = play->length;
  int32_t mostEarly = 0;
  int32_t mostLate = 0;
  // Held references keep every member seen alive, so a pop-up made anew can
  // never pass for a reused one by taking a freed one's address.
  std::set<brindlekit::BkBasic*> seen;
  std::vector<rt::Ref<brindlekit::BkBasic>> held;
  while (play->totalPlayed < 1000) {
    step();
    int32_t& most = play->totalPlayed < 500 ? mostEarly : mostLate;
    most = std::max(most, play->length);
    play->walk([&](brindlekit::BkBasic* member) {
      if (seen.insert(member).second) held.emplace_back(member);
    });
  }
  EXPECT_EQ(PlayState::goods, 1000);
  EXPECT_LE(mostLate, mostEarly) << "emptied slots are reused: the member list does not grow with the hits";
  EXPECT_LT(seen.size(), 1000u) << "4,000 pop-ups (a rating and three digits a hit) come from a bounded pool";
  steps(240);
  int32_t members = 0;
  play->walk([&](brindlekit::BkBasic*) { ++members; });
  EXPECT_LE(members, before + 1) << "pop-ups leave the members when their fades end";
}

TEST_F(PlayJudgingTest, EachBeatOrdersTheNotesFarthestFirst) {
  for (bool downscroll : {false, true}) {
    SCOPED_TRACE(downscroll ? "downscroll" : "upscroll");
    setting("downscroll", rt::Dynamic(downscroll));
    std::vector<ChartNote> chart;
    for (int i = 0; i < 12; ++i) chart.push_back({1000.0 + 150 * i, i % 8, i % 5 == 0 ? 300.0 : 0});
    start(makeChart("Wobbet", 100, {chart}));
    runTo(700);  // spawned in time order; the beat at 600 ms sorted them
    const auto notes = onScreen();
    ASSERT_GT(notes.size(), 12u);
    for (size_t i = 1; i < notes.size(); ++i) {
      // Farthest from the receptors first: lowest on screen for upscroll, highest for downscroll.
      if (downscroll) {
        EXPECT_LE(notes[i - 1]->y, notes[i]->y) << i;
      } else {
        EXPECT_GE(notes[i - 1]->y, notes[i]->y) << i;
      }
    }
  }
}

TEST_F(PlayJudgingTest, TheScoreLineIsRebuiltOnlyWhenWhatItShowsChanges) {
  setting("accuracyDisplay", rt::Dynamic(true));
  setting("npsDisplay", rt::Dynamic(false));
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  runTo(500);
  const auto line = [&] { return play->scoreTxt->text; };
  EXPECT_EQ(line().rfind("Score:0 | Combo Breaks:0 | Accuracy:0 %", 0), 0u) << line();

  // Nothing it shows changed: the line is left as it is.
  play->scoreTxt->set_text("left alone");
  steps(3);
  EXPECT_EQ(line(), "left alone");

  struct Change {
    const char* what;
    std::function<void()> apply;
    const char* shown;
  };
  const std::vector<Change> changes = {
      {"accuracy", [&] { play->accuracy = 50; }, "Accuracy:50 % | (MFC)"},
      {"goods", [] { PlayState::goods = 1; }, "(GFC)"},
      {"misses", [] { PlayState::misses = 2; }, "Combo Breaks:2 | Accuracy:50 % | (SDCB)"},
      {"nps display", [&] { setting("npsDisplay", rt::Dynamic(true)); }, "NPS: 0 (Max 0) | Score:0"},
      {"bot play", [&] { setting("botplay", rt::Dynamic(true)); }, "NPS: 0 (Max 0)"},
      {"accuracy display", [&] { setting("accuracyDisplay", rt::Dynamic(false)); }, "Score: 0"},
      {"score", [&] { play->songScore = 1234; }, "Score: 1234"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    play->scoreTxt->set_text("left alone");
    change.apply();
    step();
    EXPECT_NE(line().find(change.shown), std::string::npos) << line();
  }
}

TEST_F(PlayJudgingTest, TheScoreLineIsDrawnInThePictureSizedAtSetUp) {
  setting("accuracyDisplay", rt::Dynamic(true));
  setting("npsDisplay", rt::Dynamic(true));
  std::vector<ChartNote> chart;
  for (int i = 0; i < 40; ++i) chart.push_back({1000.0 + 120 * i, i % 4});
  start(makeChart("Wobbet", 100, {chart}));
  brindlekit::BkText& line = *play->scoreTxt;
  const brindlekit::BkGraphic* picture = line.graphic.get();
  std::set<int32_t> widths;
  for (int i = 0; i < 40; ++i) {
    if (i % 3 != 0) pressAt(chart[static_cast<size_t>(i)].time, {i % 4});  // every third note is missed
    line.regenGraphic();
    ASSERT_EQ(line.graphic.get(), picture) << "hit " << i << ": " << line.text;
    // Shown at the size of its text, whatever the picture's size.
    ASSERT_EQ(line.frameWidth, static_cast<int32_t>(line.textField->width())) << line.text;
    widths.insert(line.frameWidth);
  }
  EXPECT_GT(widths.size(), 3u) << "the line grew and shrank while it was drawn in place";
  EXPECT_GT(PlayState::misses, 0);
}

TEST_F(PlayJudgingTest, DeathOpensGameOverAndFurtherMissesChangeNothing) {
  int opened = 0;
  PlayScreens::gameOver = [&](double, double) {
    ++opened;
    return rt::make<brindlekit::BkSubState>();
  };
  start(makeChart("Wobbet", 100, {{{2000, 0}}}));
  runTo(500);
  play->health = 0;
  step();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(PlayState::zovrel->stunned);
  EXPECT_TRUE(play->paused);
  EXPECT_FALSE(play->persistentUpdate);
  EXPECT_FALSE(play->persistentDraw);
  const int32_t missesBefore = PlayState::misses;
  play->noteMiss(0);
  EXPECT_EQ(PlayState::misses, missesBefore);
}

TEST_F(PlayJudgingTest, PauseFreezesTheCountdownAndRestartMakesANewPlay) {
  rt::Ref<brindlekit::BkSubState> menu;
  PlayScreens::pauseMenu = [&](double, double) { return menu = rt::make<brindlekit::BkSubState>(); };
  start(makeChart("Wobbet", 100, {{{2000, 0}}}));
  press(BkKey::ENTER);
  step();
  release(BkKey::ENTER);
  step();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(play->paused);
  EXPECT_FALSE(play->startTimer->active) << "the count-in waits";
  const double clock = Conductor::songPosition;
  steps(30);
  EXPECT_EQ(Conductor::songPosition, clock) << "the clock stands still while paused";

  // Restart: the pause menu resets the state, which makes a new play.
  PlayState* old = play.get();
  brindlekit::BkG::resetState();
  step();
  ASSERT_NE(PlayState::instance, nullptr);
  EXPECT_NE(PlayState::instance, old);
  EXPECT_FALSE(PlayState::instance->paused);
  EXPECT_TRUE(PlayState::instance->startedCountdown);
}

}  // namespace
}  // namespace beatwick::test
