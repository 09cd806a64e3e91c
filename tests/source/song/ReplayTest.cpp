// Replays written into a scratch replay folder and read back: the file name
// and record, the scroll-speed rule, defaults for keys a file lacks, refused
// names and paths, a damaged file, and a folder that cannot be written.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/Json.h"
#include "source/song/Replay.h"
#include "source/song/Song.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"
#include "tests/source/song/SongDataTest.h"

namespace beatwick {
namespace {

namespace fs = std::filesystem;

// Whether `text` has the shape of `pattern`, where each '#' stands for one digit.
bool hasShape(const std::string& text, const std::string& pattern) {
  // Equal lengths let one index walk both strings, and they make the number of '#' signs an exact
  // digit count.
  if (text.size() != pattern.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The cast matters because std::isdigit is undefined for negative values, which a plain char
    // can hold.
    bool ok = pattern[i] == '#' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == pattern[i];
    if (!ok) return false;
  }
  return true;
}

class ReplayTest : public test::SongDataTest {
 protected:
  // The folder is created first because an ofstream does not make missing directories. The stream
  // is a temporary, so the file is closed and complete when the statement ends.
  void writeReplayFile(const std::string& name, const std::string& content) {
    fs::create_directories(Replay::folder());
    std::ofstream(fs::path(Replay::folder()) / name) << content;
  }
  fs::path sandbox = store.path();
  // The speed set here is what SaveReplay stores when the scroll-speed setting does not apply.
  // Callers dereference the returned Ref inside the call to SaveReplay, and the temporary keeps
  // the song alive until that call returns.
  rt::Ref<Song> chart(const std::string& name, double speed) {
    auto song = rt::make<Song>(name, std::vector<Section>{}, 120);
    song->speed = speed;
    return song;
  }
};

TEST_F(ReplayTest, RoundTripThroughTheReplayFolder) {
  setting("scrollSpeed", 1.2);
  setting("downscroll", true);
  std::string written = Replay("na").SaveReplay({100.46, 250, 1999.99}, *chart("My Song", 2.5), 2);
  // Fatal on purpose: SaveReplay reports failure with an empty path, and everything below reads
  // the written file.
  ASSERT_FALSE(written.empty());
  fs::path file(written);
  EXPECT_EQ(file.parent_path(), fs::path(Replay::folder()));
  EXPECT_TRUE(hasShape(file.filename().string(), "replay-My Song-time#############.vestoReplay"))
      << file.filename();

  rt::Dynamic json = rt::Json::parse(rt::File::getContent(written));
  std::vector<std::string> keys;
  for (const auto& field : json.asObject()->fields()) keys.push_back(field.first);
  // Comparing vectors checks the order of the keys as well as their presence.
  EXPECT_EQ(keys, (std::vector<std::string>{"songName", "songDiff", "noteSpeed", "isDownscroll", "songNotes",
                                            "replayGameVer", "timestamp", "botPlay"}));

  // LoadReplay takes a name inside the replay folder, not a full path, so the folder part is
  // stripped first.
  auto loaded = Replay::LoadReplay(file.filename().string());
  const ReplayRecord& record = loaded->replay;
  // The record holds the song name in lower case, while the file name keeps "My Song" as given.
  EXPECT_EQ(record.songName, "my song");
  EXPECT_EQ(record.songDiff, 2);
  EXPECT_DOUBLE_EQ(record.noteSpeed, 1.2);
  EXPECT_TRUE(record.isDownscroll);
  EXPECT_EQ(record.songNotes, (std::vector<double>{100.46, 250, 1999.99}));
  EXPECT_EQ(record.replayGameVer, "1.0");
  EXPECT_TRUE(hasShape(record.timestamp, "####-##-## ##:##:##")) << record.timestamp;
  // An explicit false, unlike the empty optional that a file without the key gives.
  EXPECT_EQ(record.botPlay, std::optional<bool>(false));

  setting("botplay", true);
  auto botRun = Replay::LoadReplay(fs::path(Replay("na").SaveReplay({1}, *chart("My Song", 2.5), 2)).filename());
  EXPECT_EQ(botRun->replay.botPlay, std::optional<bool>(true)) << "a bot-play run says so";
}

TEST_F(ReplayTest, NoteSpeedIsTheSettingOnlyAboveOne) {
  struct Case {
    rt::Dynamic scrollSpeed;
    double stored;
  };
  // The setting must be strictly above 1 to replace the chart's 2.5: 1.2 is stored as it is, while
  // 0.8, 1 and a null setting all store 2.5.
  for (const Case& c : std::vector<Case>{{0.8, 2.5}, {1, 2.5}, {1.2, 1.2}, {rt::Dynamic(), 2.5}}) {
    setting("scrollSpeed", c.scrollSpeed);
    std::string written = Replay("na").SaveReplay({}, *chart("Wobbet", 2.5), 1);
    ASSERT_FALSE(written.empty());
    rt::Dynamic json = rt::Json::parse(rt::File::getContent(written));
    EXPECT_DOUBLE_EQ(json.asObject()->get("noteSpeed").toFloat(), c.stored) << c.scrollSpeed.toString();
    EXPECT_EQ(json.asObject()->get("songNotes").asArray()->size(), 0u);
    fs::remove(written);
  }
}

TEST_F(ReplayTest, MissingKeysKeepTheirDefaults) {
  writeReplayFile("replay-old.vestoReplay", R"({"songName":"murroway","songNotes":[10.5,"x",20]})");
  auto loaded = Replay::LoadReplay("replay-old.vestoReplay");
  EXPECT_EQ(loaded->replay.songName, "murroway");
  // The string "x" is dropped without failing the load, and the numbers around it keep their
  // order.
  EXPECT_EQ(loaded->replay.songNotes, (std::vector<double>{10.5, 20}));
  EXPECT_EQ(loaded->replay.songDiff, 1);
  EXPECT_DOUBLE_EQ(loaded->replay.noteSpeed, 1.5);
  EXPECT_FALSE(loaded->replay.isDownscroll);
  EXPECT_FALSE(loaded->replay.botPlay.has_value()) << "a file from before bot play was kept";
  EXPECT_EQ(loaded->replay.replayGameVer, "1.0");
}

TEST_F(ReplayTest, DamagedMissingOrOutsideFilesAreClearErrors) {
  writeReplayFile("replay-broken.vestoReplay", R"({"songName":"wobbet","songNotes":[1,2)");
  writeReplayFile("replay-list.vestoReplay", "[1, 2, 3]");
  fs::create_directories(sandbox / "assets");
  // A real, valid replay just outside the replay folder, so "../secret.vestoReplay" has to be
  // refused for its path and cannot pass merely because no file is there.
  std::ofstream(sandbox / "assets" / "secret.vestoReplay") << R"({"songName":"outside"})";
  struct Case {
    std::string path;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{{"replay-broken.vestoReplay", "Invalid JSON"},
                                         {"replay-list.vestoReplay", "a replay is a JSON object"},
                                         {"replay-none.vestoReplay", "Could not read file"},
                                         {"../secret.vestoReplay", "Unsafe path"},
                                         {"/etc/passwd", "Unsafe path"}}) {
    try {
      Replay::LoadReplay(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const rt::Error& error) {
      // The message must name the requested path as well as the cause checked on the next line.
      EXPECT_NE(error.message().find("Could not load replay " + c.path), std::string::npos) << error.message();
      EXPECT_NE(error.message().find(c.expected), std::string::npos) << error.message();
    }
  }
  // The object itself keeps its record when a load fails.
  Replay replay("replay-broken.vestoReplay");
  // LoadFromJSON returns false where LoadReplay throws. The broken file says "wobbet" in lower
  // case, so the default "Wobbet" shows that nothing was taken from it.
  EXPECT_FALSE(replay.LoadFromJSON());
  EXPECT_EQ(replay.replay.songName, "Wobbet");
  EXPECT_TRUE(replay.replay.songNotes.empty());
}

TEST_F(ReplayTest, SongNamesThatNamePathsAreRefused) {
  // The explicit length 3 keeps the null character in the name; built from the literal alone, the
  // string would end at "x".
  for (const std::string& name : {std::string("../../evil"), std::string("a/b"), std::string("a\\b"),
                                  std::string("x\0y", 3), std::string(".."), std::string("")}) {
    EXPECT_EQ(Replay("na").SaveReplay({1}, *chart(name, 1), 1), "") << name;
  }
  EXPECT_FALSE(fs::exists(sandbox / "evil-time"));
  std::vector<fs::path> written;
  // The walk covers the whole sandbox, since an escaping name could land outside the replay
  // folder. Any regular file fails the test, while empty directories are allowed.
  for (const auto& entry : fs::recursive_directory_iterator(sandbox)) {
    if (entry.is_regular_file()) written.push_back(entry.path());
  }
  EXPECT_TRUE(written.empty());
  // fileNameFor throws for a name that SaveReplay answers with an empty string.
  EXPECT_THROW(Replay::fileNameFor("a/b", 1), rt::Error);
  EXPECT_EQ(Replay::fileNameFor("My Song", 42), "replay-My Song-time42.vestoReplay");
}

TEST_F(ReplayTest, FolderThatCannotBeMadeIsReportedNotThrown) {
  // A file where the replay folder's parent should be: the folder cannot be created.
  std::ofstream(sandbox / "assets") << "not a folder";
  EXPECT_EQ(Replay("na").SaveReplay({1, 2}, *chart("Wobbet", 1), 1), "");
  // is_directory treats a path that runs through a plain file as not found, so this gives false
  // instead of throwing.
  EXPECT_FALSE(fs::is_directory(Replay::folder()));
}

// A note speed no play can use (0 never moves a note; thousands cross the
// screen in a frame) is replaced with one line; usable speeds stay exact.
TEST_F(ReplayTest, NoteSpeedsOutsideThePlayableRangeAreCorrectedWithOneLine) {
  writeReplayFile("replay-long-zeros.vestoReplay", faulttest::text("replay-long-zeros.vestoReplay"));
  struct Case {
    std::string file;
    std::string speedText;
    double loaded;
    bool reported;
  };
  // Zero and negative speeds become 1 instead of being raised to the lower limit. Positive speeds
  // are clamped to 0.1 and 10, so 0.001 loads as 0.1 and 1e300 as 10. Both limits are themselves
  // usable and print nothing.
  const Case cases[] = {
      {"replay-long-zeros.vestoReplay", "", 1, true},  // once a crash inside the JSON parser
      {"replay-zero.vestoReplay", "0", 1, true},
      {"replay-negative.vestoReplay", "-2.5", 1, true},
      {"replay-absurd.vestoReplay", "1e300", 10, true},
      {"replay-crawl.vestoReplay", "0.001", 0.1, true},
      {"replay-fast.vestoReplay", "3.7", 3.7, false},
      {"replay-slowest.vestoReplay", "0.1", 0.1, false},
      {"replay-fastest.vestoReplay", "10", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // An empty speedText marks the file written before the loop, which must not be overwritten.
    if (!c.speedText.empty()) {
      writeReplayFile(c.file,
                      R"({"songName":"wobbet","songDiff":1,"noteSpeed":)" + c.speedText + R"(,"songNotes":[]})");
    }
    testing::internal::CaptureStdout();
    auto loaded = Replay::LoadReplay(c.file);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded->replay.noteSpeed, c.loaded);
    const bool reported = printed.find("its note speed") != std::string::npos;
    EXPECT_EQ(reported, c.reported) << printed;
    // Searches again from just after the first hit, so a second report fails. With no first hit,
    // npos + 1 wraps to 0 and the whole text is searched again, which still finds nothing.
    EXPECT_EQ(printed.find("its note speed", printed.find("its note speed") + 1), std::string::npos) << printed;
  }
}

// Seeded mutations of a replay file through the replay reader: a load either
// fails with the reader's own message or gives a record the play can use.
TEST_F(ReplayTest, MutatedReplaysLoadPlayableOrFailWithAMessage) {
  const std::string valid =
      R"({"songName":"wobbet","songDiff":2,"noteSpeed":2.4,"isDownscroll":true,"songNotes":[100.46,250,1999.99],)"
      R"("replayGameVer":"1.0","timestamp":"2026-12-18 10:00:00"})";
  // The fixed seed makes the mutations repeatable, so an input number in a failure message points
  // to the same text on the next run.
  fuzztest::Mutator mutator(0x5eed41);
  int failed = 0, loaded = 0;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 2000; ++i) {
    // Each round reuses one file name; opening the stream truncates the file, so no bytes of a
    // longer earlier input remain.
    writeReplayFile("replay-mutated.vestoReplay", mutator.mutate(valid));
    Replay replay("replay-mutated.vestoReplay");
    if (!replay.LoadFromJSON()) {
      EXPECT_FALSE(replay.loadError.empty()) << "input " << i;
      ++failed;
      continue;
    }
    ++loaded;
    // Written as two comparisons that must both hold, so a NaN speed fails too.
    EXPECT_TRUE(replay.replay.noteSpeed >= 0.1 && replay.replay.noteSpeed <= 10) << "input " << i;
  }
  testing::internal::GetCapturedStdout();
  // Both outcomes must occur, or one branch of the loop would have checked nothing.
  EXPECT_GT(failed, 0);
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace beatwick
