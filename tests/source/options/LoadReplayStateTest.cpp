// The replay browser over a scratch replay folder holding good, damaged,
// unsafe and foreign entries: what is listed and how, the wrap-around, the
// details panel, which entries can be started and what starting sets up.
#include <gtest/gtest.h>

#include <filesystem>

#include "brindlekit/BkGame.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "source/options/LoadReplayState.h"
#include "source/options/OptionsMenu.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/ScreenTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;
namespace fs = std::filesystem;

// Builds the JSON text of one replay by plain splicing, so a song or version holding a quote or
// backslash would break it. Whatever is passed as `more` lands just before the closing brace and
// must bring its own leading comma, as in ,"botPlay":true.
std::string replayJson(const std::string& song, int difficulty, const std::string& version = "1.0",
                       const std::string& more = "") {
  return R"({"songName":")" + song + R"(","songDiff":)" + std::to_string(difficulty) +
         R"(,"noteSpeed":2,"isDownscroll":true,"songNotes":[100.5,250],"replayGameVer":")" + version +
         R"(","timestamp":"2026-12-01 10:00:00")" + more + "}";
}

class LoadReplayStateTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    folder = Replay::folder();
  }
  // A test that never opened the browser leaves `screen` null, hence the check. The screen goes
  // before the base tears down what its own SetUp made.
  void TearDown() override {
    if (screen) screen->destroy();
    screen = nullptr;
    ScreenTest::TearDown();
  }
  // The temporary stream closes at the end of its statement, so the file is complete when this
  // returns. An existing file of that name is replaced, and binary mode keeps the bytes as given.
  void write(const std::string& name, const std::string& content) {
    fs::create_directories(folder);
    std::ofstream(fs::path(folder) / name, std::ios::binary) << content;
  }
  // The folder of the table: every kind of entry the browser meets.
  void fillFolder() {
    write("replay-wobbet-time1623000000000.vestoReplay", replayJson("wobbet", 0));
    // The file name says Zed and the content says dimbaloo, which shows that a row takes its label
    // from the name and the details panel its song from the content.
    write("replay-Zed-time5.vestoReplay", replayJson("dimbaloo", 2, "0.9"));
    write("replay-broken-time7.vestoReplay", R"({"songName": "wob)");
    write("replay-difficulty-time4.vestoReplay", replayJson("wobbet", 7));
    write("replay-escape-time3.vestoReplay", replayJson("../../../outside", 1));
    write("notes.txt", "not a replay");
    fs::create_directories(fs::path(folder) / "old");
    store.write("elsewhere/replay-outside.vestoReplay", replayJson("wobbet", 1));
    // The link's target is a well-formed replay, so only its place outside the folder can earn it
    // a mark. create_symlink throws when the link exists, so this runs once per folder.
    fs::create_symlink(store.file("elsewhere/replay-outside.vestoReplay"),
                       fs::path(folder) / "replay-link-time9.vestoReplay");
  }
  // The screen is created directly and not handed to the game. An earlier screen is dropped here
  // without destroy(), so a test that opens twice destroys the first one itself.
  void open() {
    screen = rt::make<LoadReplayState>();
    screen->create();
  }
  // The screen gets one frame with the key down. The release also goes through the keyboard, so
  // that the next tap of the same key counts as a new press.
  void tap(int key) {
    auto& keyboard = brindlekit::BkG::keys;
    keyboard->getKey(key)->press();
    keyboard->update();
    ++game->steps;
    screen->update(1.0 / 120);
    keyboard->getKey(key)->release();
    keyboard->update();
    ++game->steps;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> texts;
    for (int i = 0; i < screen->grpControls->length; ++i) texts.push_back(screen->grpControls->at(i)->text);
    return texts;
  }
  // Borrowed from the game. Nothing here runs the game's own loop, so a requested switch stays
  // pending and can be inspected.
  brindlekit::BkState* requested() const { return game->_requestedState.get(); }

  rt::Ref<LoadReplayState> screen;
  std::string folder;
};

TEST_F(LoadReplayStateTest, ListsReplayFilesSortedAndMarksTheOnesThatCannotBePlayed) {
  fillFolder();
  open();
  // Six of the eight entries are listed; the text file and the directory are not. Sorting is by
  // byte value, which puts Z before the lower-case names, and a label drops everything from "time"
  // on but keeps the dash before it.
  EXPECT_EQ(rows(), (std::vector<std::string>{"replay-Zed- HARD", "replay-broken- UNREADABLE",
                                              "replay-difficulty- UNREADABLE", "replay-escape- UNSAFE",
                                              "replay-link- UNSAFE", "replay-wobbet- EASY"}));
  EXPECT_EQ(screen->actualNames.front(), "replay-Zed-time5.vestoReplay");
  EXPECT_EQ(screen->poggerDetails->text,
            "Replay Details - \nDate Created: 2026-12-01 10:00:00\nSong: dimbaloo\nReplay Version: OUTDATED");

  tap(BkKey::UP);
  EXPECT_EQ(screen->curSelected, 5) << "up from the first row wraps to the last";
  EXPECT_EQ(screen->poggerDetails->text,
            "Replay Details - \nDate Created: 2026-12-01 10:00:00\nSong: wobbet\nReplay Version: Latest");
  EXPECT_EQ(screen->grpControls->at(5)->alpha, 1);
  EXPECT_EQ(screen->grpControls->at(0)->alpha, 0.6);
  tap(BkKey::DOWN);
  EXPECT_EQ(screen->curSelected, 0);
  tap(BkKey::DOWN);
  EXPECT_NE(screen->poggerDetails->text.find("Cannot be played"), std::string::npos) << screen->poggerDetails->text;
}

TEST_F(LoadReplayStateTest, TwoReplaysOfOneSongAreToldApartByDateAndBotPlay) {
  // Both files share a song, a difficulty and the helper's fixed timestamp, so the rows read the
  // same and the Bot Play line is what differs.
  write("replay-wobbet-time1.vestoReplay", replayJson("wobbet", 1, "1.0", R"(,"botPlay":true)"));
  write("replay-wobbet-time2.vestoReplay", replayJson("wobbet", 1, "1.0", R"(,"botPlay":false)"));
  open();
  EXPECT_EQ(rows(), (std::vector<std::string>{"replay-wobbet- NORMAL", "replay-wobbet- NORMAL"}));
  const std::string details = "Replay Details - \nDate Created: 2026-12-01 10:00:00\nSong: wobbet\nReplay Version: Latest";
  EXPECT_EQ(screen->poggerDetails->text, details + "\nBot Play: on");
  tap(BkKey::DOWN);
  EXPECT_EQ(screen->poggerDetails->text, details + "\nBot Play: off");
}

TEST_F(LoadReplayStateTest, OnlyPlayableEntriesStartAndStartingSetsUpTheReplay) {
  fillFolder();
  registerTestLibrary("default", {{"assets/data/wobbet/wobbet-easy.json", host::AssetType::TEXT}}, store.path().string());
  // The chart's title has a capital W while the replay says wobbet, so the later check on SONG
  // proves that the chart was loaded.
  store.write("assets/data/wobbet/wobbet-easy.json", R"({"song":{"song":"Wobbet","notes":[],"bpm":100,"speed":1.5}})");
  open();
  for (int row = 1; row <= 4; ++row) {  // damaged and unsafe entries
    tap(BkKey::DOWN);
    tap(BkKey::ENTER);
    EXPECT_EQ(requested(), nullptr) << "row " << row;
    EXPECT_FALSE(PlayState::loadRep);
  }
  // The loop ended on row 4, so one more DOWN reaches row 5. Row 0 was never accepted, as its song
  // has no chart.
  tap(BkKey::DOWN);  // replay-wobbet- EASY
  tap(BkKey::ENTER);
  ASSERT_NE(dynamic_cast<PlayState*>(requested()), nullptr);
  EXPECT_TRUE(PlayState::loadRep);
  ASSERT_TRUE(PlayState::rep);
  EXPECT_EQ(PlayState::rep->replay.songNotes, (std::vector<double>{100.5, 250}));
  ASSERT_TRUE(PlayState::SONG);
  EXPECT_EQ(PlayState::SONG->song, "Wobbet");
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 0);
  EXPECT_EQ(PlayState::storyWeek, 0);
}

TEST_F(LoadReplayStateTest, AReplayWhoseChartIsMissingStaysOnTheList) {
  fillFolder();
  open();  // the first row's song has no chart here
  // The row looks playable until it is accepted: with the same folder, the first test sees no
  // warning on it right after opening.
  tap(BkKey::ENTER);
  EXPECT_EQ(requested(), nullptr);
  EXPECT_FALSE(PlayState::loadRep);
  EXPECT_NE(screen->poggerDetails->text.find("Cannot be played"), std::string::npos);
}

TEST_F(LoadReplayStateTest, AnEmptyOrMissingFolderShowsOneLineAndBackLeadsToTheOptions) {
  // The round without a folder has to come first, since the folder made in the second round would
  // stay.
  for (bool makeFolder : {false, true}) {
    SCOPED_TRACE(makeFolder ? "empty folder" : "no folder");
    if (makeFolder) fs::create_directories(folder);
    if (screen) screen->destroy();
    // ESCAPE in the first round left a request behind, which would fail the null check after ENTER
    // in the second.
    game->_requestedState = nullptr;
    open();
    EXPECT_EQ(rows(), (std::vector<std::string>{"No Replays..."}));
    // No file, so no replay's song, date or version.
    EXPECT_EQ(screen->poggerDetails->text, "Replay Details - \nnone");
    tap(BkKey::ENTER);
    EXPECT_EQ(requested(), nullptr);
    tap(BkKey::ESCAPE);
    EXPECT_NE(dynamic_cast<OptionsMenu*>(requested()), nullptr);
  }
}

TEST_F(LoadReplayStateTest, WeeksComeFromTheBuiltInTableByExactLowerCaseTitle) {
  open();
  EXPECT_EQ(screen->getWeekNumbFromSong("dimbaloo"), 1);
  EXPECT_EQ(screen->getWeekNumbFromSong("tarnel-wisket"), 4);
  EXPECT_EQ(screen->getWeekNumbFromSong("skivven"), 6);
  EXPECT_EQ(screen->getWeekNumbFromSong("Dimbaloo"), 0) << "the name itself is not lower-cased";
  EXPECT_EQ(screen->getWeekNumbFromSong("wobbet"), 0);
}

}  // namespace
}  // namespace beatwick::test
