// Free play: the song list and the names derived from a title, the score
// roll, selection and difficulty wrap, the saved score shown for a song, and
// ACCEPT with a chart that is there, missing or broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/source/menus/MenuTestSupport.h"
#include "brindlekit/BkG.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "runtime/TraceFunction.h"
#include "tests/runtime/FaultCases.h"
#include "source/menus/FreeplayState.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

// Tests the free play menu in two layers. The first tests call FreeplayState's static helpers
// directly, with no game running: list parsing, the names made from a title, and the score roll.
// The fixture tests then start the menu on the headless game with a song list and charts
// registered as text files, tap keys, and read the menu's fields. What ENTER launches is read from
// PlayLaunch::current and Paths::currentLevel, which outlive a menu, so tests that loop over
// launches clear the choice before each round.
TEST(FreeplaySongList, ParsingTable) {
  struct Case {
    const char* line;
    const char* title;
    // Unset when the line has no colon at all, as in "Lone"; "Empty::5" has the field but nothing
    // in it, so it gives an empty string instead.
    std::optional<std::string> character;
    int32_t week;
  };
  // The week column pins down a lenient number parse: 0x1A is 1 * 16 + 10 = 26, leading blanks are
  // skipped, "7th" stops after the 7, and text without digits or a missing field gives 0. Title
  // and character are kept untrimmed, and fields after the third are ignored.
  const Case cases[] = {
      {"Wobbet:duv:0", "Wobbet", "duv", 0},
      {"Sorvel Nice:dremm:3", "Sorvel Nice", "dremm", 3},
      {"Two Words:zov", "Two Words", "zov", 0},
      {"Lone", "Lone", std::nullopt, 0},
      {"Hexy:tolp:0x1A", "Hexy", "tolp", 26},
      {"Spaced:tolp: \t12", "Spaced", "tolp", 12},
      {"Signed:tolp:-2", "Signed", "tolp", -2},
      {"Digits:tolp:7th", "Digits", "tolp", 7},
      {"Words:tolp:seven", "Words", "tolp", 0},
      {"Extra:tolp:4:more:fields", "Extra", "tolp", 4},
      {"Kept: pello :1", "Kept", " pello ", 1},
      {"Empty::5", "Empty", "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto entries = FreeplayState::parseSongList({c.line});
    // Must be an ASSERT, because the checks below index entry 0.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].songName, c.title);
    EXPECT_EQ(entries[0].songCharacter, c.character);
    EXPECT_EQ(entries[0].week, c.week);
  }
  // An empty line between entries is an entry; an empty file lists nothing.
  const auto entries = FreeplayState::parseSongList({"A:zov:1", "", "B:zov:2"});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].songName, "");
  EXPECT_EQ(entries[1].songCharacter, std::nullopt);
  // A lone empty line counts as an empty file, unlike the empty line between two entries above.
  EXPECT_TRUE(FreeplayState::parseSongList({""}).empty());
  EXPECT_TRUE(FreeplayState::parseSongList({}).empty());
}

TEST(FreeplaySongList, NameDerivationTable) {
  struct Case {
    const char* title;
    const char* scoreKey;       // names the chart
    const char* savedScoreKey;  // the play session's score key
    const char* folder;
    const char* instrumental;
  };
  // The four names cannot be swapped for one another. "Tolp Battle" loads its chart from
  // "tolpbattle" but its music from "tolp-battle", and saves its score under "Tolp-Battle".
  // "sorvel nice" keeps the score key "sorvel-nice" while its folder is still shortened to
  // "sorvel", so the folder is not just the score key in lower case.
  const Case cases[] = {
      {"Wobbet", "Wobbet", "Wobbet", "wobbet", "songs:assets/songs/wobbet/Inst.ogg"},
      {"MurroWay", "MurroWay", "MurroWay", "murroway", "songs:assets/songs/murroway/Inst.ogg"},
      {"Two Words", "Two-Words", "Two-Words", "two-words", "songs:assets/songs/two-words/Inst.ogg"},
      {"Tolp Battle", "Tolpbattle", "Tolp-Battle", "tolpbattle", "songs:assets/songs/tolp-battle/Inst.ogg"},
      {"Sorvel Nice", "Sorvel", "Sorvel-Nice", "sorvel", "songs:assets/songs/sorvel-nice/Inst.ogg"},
      // The shortenings are exact and case-sensitive in the score key only.
      {"sorvel nice", "sorvel-nice", "sorvel-nice", "sorvel", "songs:assets/songs/sorvel-nice/Inst.ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(FreeplayState::scoreKey(c.title), c.scoreKey);
    EXPECT_EQ(FreeplayState::savedScoreKey(c.title), c.savedScoreKey);
    EXPECT_EQ(FreeplayState::chartFolder(c.title), c.folder);
    EXPECT_EQ(FreeplayState::instrumental(c.title), c.instrumental);
  }
}

TEST(FreeplayScore, RollsTowardsTheSavedScore) {
  auto roll = [](int32_t from, int32_t to) {
    std::vector<int32_t> shown;
    // Collects each value after the starting one. The loop ends only on exact equality, so a roll
    // that stalled just short of its target would hang here rather than fail.
    for (int32_t score = from; score != to;) shown.push_back(score = FreeplayState::rollScore(score, to));
    return shown;
  };
  // Each step covers 0.4 of the remaining distance and drops the fraction: 784 + 0.4 * 216 = 870.4
  // shows 870. Close to the target it jumps: from 989 the step reaches 993, and the 7 still
  // missing are skipped to land on 1000.
  EXPECT_EQ(roll(0, 1000), (std::vector<int32_t>{400, 640, 784, 870, 922, 953, 971, 982, 989, 1000}));
  // Downwards the fraction is dropped too, so 216 goes to 129, not 130. From 16 the step reaches
  // 9, which is near enough to land on 0.
  EXPECT_EQ(roll(1000, 0), (std::vector<int32_t>{600, 360, 216, 129, 77, 46, 27, 16, 0}));
  EXPECT_EQ(FreeplayState::rollScore(5, 0), 0);
}

// The row order matters: the tests below reach a song by the number of DOWN taps, so Dimbaloo,
// with the broken chart, is two taps from the top. The last field is the week, which differs from
// the row for all songs but Wobbet.
constexpr const char* kSongList = "Wobbet:duv:0\nSorvel Nice:dremm:3\nDimbaloo:tolp:1\nGrumlet:grumlet:2";
constexpr const char* kChart = R"({"song":{"song":"Wobbet","notes":[],"bpm":120,"speed":1.5}})";

class FreeplayStateTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // A face grid with room for every character's cells.
    iconGrid = rt::make<display::BitmapData>(150 * 30, 150, true, 0xFF808080u);
    // Accepting a song opens a blank screen instead of a play session. This has to follow
    // MenuTest::SetUp, which saves the real factory for TearDown; set earlier, the stub itself
    // would be saved and put back.
    PlayLaunch::playScreen = [] { return rt::make<brindlekit::BkState>(); };
  }
  rt::Ref<display::BitmapData> iconGrid;
  rt::Ref<FreeplayState> enter(const std::string& list = kSongList) {
    auto menu = rt::make<FreeplayState>();
    // Set before start(), which calls the hook after the game's start has reset the graphics
    // cache. A grid added any earlier would be lost in that reset.
    beforeCreate = [this] {
      BkG::bitmap->add(iconGrid, false, std::string("assets/images/iconGrid.png"))->persist = true;
    };
    // Wobbet has only a hard chart, Dimbaloo's is JSON cut off in the middle, and the other two
    // songs have none.
    start(menu, {{"assets/data/freeplaySonglist.txt", list},
                 {"assets/data/wobbet/wobbet-hard.json", kChart},
                 {"assets/data/dimbaloo/dimbaloo.json", "{\"song\": [1, 2"}});
    return menu;
  }
};

TEST_F(FreeplayStateTest, RowsIconsAndWrap) {
  // The double line break adds an empty entry before "Lone", so the four songs become six rows.
  auto menu = enter(std::string(kSongList) + "\n\nLone");
  ASSERT_EQ(menu->songs.size(), 6u);
  EXPECT_EQ(menu->songs[4].songName, "");  // an empty line inside the list is an entry
  EXPECT_EQ(menu->grpSongs->length, 6);
  // Each row has the face of its character ("zov" without one), beside it.
  std::vector<std::string> faces;
  for (const auto& icon : menu->iconArray) {
    const auto& anim = icon->animation->get_curAnim();
    faces.push_back(anim && anim->name ? *anim->name : "");
  }
  EXPECT_EQ(faces, (std::vector<std::string>{"duv", "dremm", "tolp", "grumlet", "zov", "zov"}));
  seconds(0.1);
  for (int32_t k = 0; k < 6; ++k) {
    Alphabet* row = menu->grpSongs->at(k);
    EXPECT_EQ(menu->iconArray[k]->sprTracker.get(), row);
  }
  step();
  Alphabet* first = menu->grpSongs->at(0);
  // The icon sits 10 pixels to the right of its row's text.
  EXPECT_NEAR(menu->iconArray[0]->x, first->x + first->get_width() + 10, 1e-6);
  EXPECT_EQ(menu->diffText->text, "NORMAL");

  struct Move {
    int32_t key;
    int32_t selected;
    int32_t difficulty;
  };
  // Starts at row 0 on normal (1). UP wraps to row 5 and DOWN back to 0; LEFT goes 1, 0, then
  // wraps to 2, and RIGHT wraps to 0. The last DOWN leaves row 1 on easy, which the checks below
  // rely on.
  for (const Move& m : {Move{BkKey::UP, 5, 1}, Move{BkKey::DOWN, 0, 1}, Move{BkKey::LEFT, 0, 0},
                        Move{BkKey::LEFT, 0, 2}, Move{BkKey::RIGHT, 0, 0}, Move{BkKey::DOWN, 1, 0}}) {
    tap(m.key);
    EXPECT_EQ(menu->curSelected, m.selected);
    EXPECT_EQ(menu->curDifficulty, m.difficulty);
  }
  EXPECT_EQ(menu->diffText->text, "EASY");
  // Rows glide to their distance from the selection; the selection is opaque.
  for (int32_t k = 0; k < menu->grpSongs->length; ++k) {
    // With row 1 selected the targets run from -1 for the row above it to 4 for the last.
    EXPECT_EQ(menu->grpSongs->at(k)->targetY, k - 1);
    EXPECT_EQ(menu->iconArray[k]->alpha, k == 1 ? 1 : 0.6);
  }
}

TEST_F(FreeplayStateTest, ShowsTheScoreSavedAtTheSongsEnd) {
  // The play session stores a score under its chart's song name with "-" for " ".
  settings = {};
  auto menu = enter();
  Highscore::saveScore("Sorvel-Nice", 5000, 2);
  Highscore::saveScore("Wobbet", 300, 1);
  // The scores were saved after the menu had been created, so a change of zero makes it read the
  // score again without moving the difficulty.
  menu->changeDiff(0);
  seconds(0.2);
  EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:300");
  tap(BkKey::DOWN);
  // The target changes at once, while the text needs time to roll to it. Sorvel Nice has a score
  // on hard only, so normal gives 0 until RIGHT is tapped.
  EXPECT_EQ(menu->intendedScore, 0);
  tap(BkKey::RIGHT);
  EXPECT_EQ(menu->intendedScore, 5000);
  seconds(0.2);
  EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:5000");
}

TEST_F(FreeplayStateTest, EmptyOrMissingListIsSafe) {
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing);
    auto menu = rt::make<FreeplayState>();
    if (missing) {
      start(menu, {{"assets/data/other.txt", "x"}});
    } else {
      // A list of nothing but blanks and line breaks yields no songs, though an empty line between
      // songs is an entry.
      start(menu, {{"assets/data/freeplaySonglist.txt", "  \n \n"}});
    }
    EXPECT_TRUE(menu->songs.empty());
    // With no rows, moving the selection, changing difficulty and accepting must all do nothing
    // rather than index the empty list.
    tap(BkKey::DOWN);
    tap(BkKey::LEFT);
    tap(BkKey::ENTER);
    seconds(0.1);
    EXPECT_EQ(current(), menu.get());
    EXPECT_EQ(PlayLaunch::current.song, nullptr);
    EXPECT_EQ(menu->scoreText->text, "PERSONAL BEST:0");
  }
}

TEST_F(FreeplayStateTest, AcceptWithPresentMissingAndBrokenCharts) {
  struct Case {
    const char* name;
    int32_t downs;
    int32_t rights;  // from normal
    bool starts;
  };
  const Case cases[] = {
      {"present", 0, 1, true},   // data/wobbet/wobbet-hard.json
      {"missing", 1, 0, false},  // data/sorvel/sorvel.json
      {"broken", 2, 0, false},   // data/dimbaloo/dimbaloo.json
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The game and these statics carry over between cases, so the song and level set by the
    // "present" case would otherwise make the failing cases look started.
    PlayLaunch::current = PlayChoice{};
    Paths::currentLevel.reset();
    // The missing cancel sound is reported once per run; each case counts its own.
    brindlekit::BkAssets::clearProblemReports();
    auto menu = enter();
    for (int i = 0; i < c.downs; ++i) tap(BkKey::DOWN);
    for (int i = 0; i < c.rights; ++i) tap(BkKey::RIGHT);
    // Cleared after the navigation, so that only lines written by ENTER are counted.
    traces.clear();
    tap(BkKey::ENTER);
    if (c.starts) {
      ASSERT_NE(PlayLaunch::current.song, nullptr);
      EXPECT_EQ(PlayLaunch::current.song->song, "Wobbet");
      EXPECT_FALSE(PlayLaunch::current.isStoryMode);
      EXPECT_EQ(PlayLaunch::current.storyDifficulty, 2);
      EXPECT_EQ(PlayLaunch::current.storyWeek, 0);
      // Wobbet's week 0 in the song list becomes the level "week0"; a refused song must leave the
      // level unset.
      EXPECT_EQ(Paths::currentLevel, std::optional<std::string>("week0"));
      EXPECT_NE(current(), menu.get());
    } else {
      EXPECT_EQ(PlayLaunch::current.song, nullptr);
      EXPECT_EQ(tracedCount("cancelMenu"), 1);
      EXPECT_FALSE(Paths::currentLevel.has_value());
      step(120);
      EXPECT_EQ(current(), menu.get());
      // The menu still answers.
      tap(BkKey::UP);
      // The failing cases sit on rows 1 and 2, so UP moves one row back without wrapping.
      EXPECT_EQ(menu->curSelected, c.downs - 1);
    }
  }
}

// A song whose folder would not be one folder name, or whose chart names a
// song that would not or names none: the menu shows why, stays, and still
// answers.
TEST_F(FreeplayStateTest, ChartsNamingFoldersTheyMayNotAreRefusedOnScreen) {
  struct Case {
    const char* song;
    std::string chart;
    const char* shown;
  };
  const std::string dotDot = faulttest::text("chart-song-name-dot-dot.json");
  // A chart may leave its song name out (the editor opens it to give it
  // one), but play cannot find its tracks without one.
  const std::string nameless =
      R"({"song": {"bpm": 100, "speed": 1, "needsVoices": false, "player1": "zov", "player2": "tolp", )"
      R"("notes": [{"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [[1000, 0, 0]]}]}})";
  // The refusals come from different stages. "A/B" and "/Abs" fail on the folder made from the
  // title, before any chart is read, so their chart text plays no part. The two Wobbet cases have
  // a good folder and fail on the name inside the chart: one cannot be a folder, the other is
  // absent.
  const Case cases[] = {
      {"Wobbet", dotDot,
       "Cannot start \"Wobbet\": Chart assets/data/wobbet/wobbet.json cannot be read: the chart's song name "
       "\"a/../b\" cannot name a song folder"},
      {"A/B", dotDot, "Cannot start \"A/B\": Could not load chart data/a/b/a/b.json: Unsafe chart folder name: \"a/b\""},
      {"/Abs", dotDot,
       "Cannot start \"/Abs\": Could not load chart data//abs//abs.json: Unsafe chart folder name: \"/abs\""},
      {"Wobbet", nameless, "Cannot start \"Wobbet\": the song has no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    PlayLaunch::current = PlayChoice{};
    auto menu = rt::make<FreeplayState>();
    beforeCreate = [this] {
      BkG::bitmap->add(iconGrid, false, std::string("assets/images/iconGrid.png"))->persist = true;
    };
    // The list holds one song, so it is already selected for ENTER, and DOWN later wraps back to
    // row 0.
    start(menu, {{"assets/data/freeplaySonglist.txt", std::string(c.song) + ":duv:0"},
                 {"assets/data/wobbet/wobbet.json", c.chart}});
    ASSERT_FALSE(menu->refusal->visible);
    traces.clear();
    tap(BkKey::ENTER);
    EXPECT_EQ(PlayLaunch::current.song, nullptr);
    EXPECT_EQ(tracedCount("Cannot start"), 1);
    EXPECT_TRUE(menu->refusal->visible);
    EXPECT_EQ(menu->refusal->text, c.shown);
    step(120);
    EXPECT_EQ(current(), menu.get()) << "the menu stays";
    tap(BkKey::DOWN);
    EXPECT_EQ(menu->curSelected, 0) << "and still answers";
    // Waits the notice's full time on top of the second already stepped, so it has surely run out.
    seconds(RefusalNotice::SHOWN_SECONDS);
    EXPECT_FALSE(menu->refusal->visible) << "the notice goes after a few seconds";
  }
}

}  // namespace
}  // namespace beatwick::test
