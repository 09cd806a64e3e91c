// Turning a chart into notes: times with both offsets, lanes and sides,
// sustain pieces at the chart's starting step length, the stable sort, and
// the per-song offset file read safely and written to the user's folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "host/OggFixture.h"
#include "runtime/TraceFunction.h"
#include "source/play/ChartSpan.h"
#include "source/play/PlayLaunch.h"
#include "source/shell/BeatSteps.h"
#include "source/song/ChartCheck.h"
#include "source/stage/HealthIcon.h"
#include "tests/runtime/FaultCases.h"
#include "tests/source/play/PlayTestSupport.h"
#include "tests/source/song/TapChart.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;

class SongGenerationTest : public PlayTest {
 protected:
  fs::path dataFolder(const std::string& key) { return scratch.path() / "assets" / "data" / key; }
  void makeDataFolder(const std::string& key) { fs::create_directories(dataFolder(key)); }
  void touch(const std::string& key, const std::string& name) { std::ofstream(dataFolder(key) / name).put(' '); }
  // Where markers are written: the same relative folder in the user's data store.
  fs::path userFolder(const std::string& key) { return store.path() / "assets" / "data" / key; }
  static std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every note the chart became, in spawn order (earliest first).
  std::vector<Note*> generated() {
    std::vector<Note*> all;
    play->notes->walk([&](brindlekit::BkBasic* m) { all.push_back(static_cast<Note*>(m)); });
    for (auto it = play->unspawnNotes.rbegin(); it != play->unspawnNotes.rend(); ++it) all.push_back(it->get());
    return all;
  }
};

TEST_F(SongGenerationTest, NotesTakeTimeLaneSideAndSustainPieces) {
  makeDataFolder("wobbet");
  touch("wobbet", "20.offset");
  // Opponent's section first (lanes 0-3 opponent, 4-7 player), then the player's.
  auto chart = makeChart("Wobbet", 100, {{{9000, 2}, {9000, 6}}, {{9500, 5, 449}, {10000, 1, 150}}});
  chart->notes[0].mustHitSection = false;
  start(chart);
  EXPECT_EQ(PlayState::songOffset, 20);
  const auto notes = generated();
  ASSERT_EQ(notes.size(), 4u + 2 + 1);
  struct Row {
    double time;
    int32_t lane;
    bool player;
    bool sustain;
  };
  const std::vector<Row> rows = {
      {9020, 2, false, false}, {9020, 2, true, false},  // chart order kept at equal times
      {9520, 1, false, false}, {9670, 1, false, true}, {9820, 1, false, true},  // 449 ms → 2 pieces
      {10020, 1, true, false}, {10170, 1, true, true},                           // 150 ms → 1 piece
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(notes[i]->strumTime, rows[i].time);
    EXPECT_EQ(notes[i]->noteData, rows[i].lane);
    EXPECT_EQ(notes[i]->mustPress, rows[i].player);
    EXPECT_EQ(notes[i]->isSustainNote, rows[i].sustain);
  }
  EXPECT_EQ(notes[3]->previous(), notes[2]) << "a piece links to its head";
  EXPECT_EQ(notes[4]->previous(), notes[3]);
  EXPECT_NEAR(notes[1]->x - notes[0]->x, 640, 1e-9) << "the player's notes start on the right half";
  EXPECT_TRUE(play->generatedMusic);
}

TEST_F(SongGenerationTest, NegativeTimesClampAndTheGlobalOffsetAdds) {
  makeDataFolder("wobbet");
  setting("offset", rt::Dynamic(5));
  start(makeChart("Wobbet", 100, {{{-50, 0}, {100, 0}}}));
  const auto notes = generated();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0]->strumTime, 0);
  EXPECT_EQ(notes[1]->strumTime, 105);
}

// Holds from chart data are cut where the song ends (its last section or
// last note, plus a closing bar), with one message for the whole chart.
TEST_F(SongGenerationTest, HoldsAreCutAtTheEndOfTheSongWithOneMessage) {
  std::vector<std::string> traces;
  rt::setTraceFunction([&](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  // 100 bpm: a step is 150 ms, the one section ends at 2400 ms, holds at 2400 + 16 steps = 4800 ms.
  struct Row {
    double sustain;
    size_t pieces;
  };
  const Row rows[] = {
      {449, 2},                                        // within the song: as the chart says
      {3800, 25},                                      // ends right at the limit
      {1e9, 25},                                       // millions of pieces without the cut
      {4e11, 25},                                      // beyond a 32-bit piece count
      {std::numeric_limits<double>::infinity(), 0},  // not a length at all
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  std::vector<ChartNote> notes;
  for (int32_t lane = 0; lane < static_cast<int32_t>(std::size(rows)); ++lane) {
    notes.push_back({1000, lane, rows[lane].sustain});
  }
  start(makeChart("Wobbet", 100, {notes}));
  rt::setTraceFunction(nullptr);
  std::vector<size_t> pieces(std::size(rows), 0);
  for (Note* note : generated()) {
    if (note->isSustainNote) ++pieces[static_cast<size_t>(note->noteData + (note->mustPress ? 0 : 4))];
  }
  for (size_t lane = 0; lane < std::size(rows); ++lane) {
    EXPECT_EQ(pieces[lane], rows[lane].pieces) << "sustain " << rows[lane].sustain;
  }
  const auto cut = std::count_if(traces.begin(), traces.end(),
                                 [](const std::string& line) { return line.find("were cut there") != std::string::npos; });
  EXPECT_EQ(cut, 1);
}

TEST_F(SongGenerationTest, AHoldOfAHundredMillionMillisecondsBuildsAFewPieces) {
  const std::string text = faulttest::text("chart-huge-sustain.json");
  auto chart = Song::parseJSONshit(text);
  ASSERT_EQ(chart->notes.at(0).sectionNotes.at(0).sustainLength, 1e8);
  start(chart);
  // Cut at 2400 + 2400 ms from a note at 1000 ms: 3800 ms of 150 ms steps.
  EXPECT_EQ(play->unspawnNotes.size() + static_cast<size_t>(play->notes->length), 1u + 25);
}

TEST_F(SongGenerationTest, AFractionalLaneTakesItsSideBeforeItIsTruncated) {
  auto chart = Song::parseJSONshit(R"({"song": {"song": "Wobbet", "bpm": 100, "speed": 1, "needsVoices": false,
    "player1": "zov", "player2": "tolp", "notes": [{"lengthInSteps": 16, "mustHitSection": true,
    "sectionNotes": [[500, 3.5, 0], [600, 2.9, 0], [700, 6.5, 0], [800, 3, 0], [900, 4, 0]]}]}})");
  start(chart);
  struct Row {
    int32_t lane;
    bool player;
  };
  const Row rows[] = {{3, false}, {2, true}, {2, false}, {3, true}, {0, false}};  // 3.5 is past 3: the other side
  const auto notes = generated();
  ASSERT_EQ(notes.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(notes[i]->noteData, rows[i].lane) << i;
    EXPECT_EQ(notes[i]->mustPress, rows[i].player) << i;
  }
}

TEST_F(SongGenerationTest, OffsetFileIsReadSafely) {
  struct Row {
    std::vector<std::string> files;
    double offset;
    bool zeroFileWritten;
  };
  const std::vector<Row> rows = {
      {{}, 0, true},
      {{"12.5.offset"}, 12.5, false},
      {{"-3.offset", "wobbet.json"}, -3, false},
      {{"abc.offset"}, 0, true},  // a name without a number is passed over
      // Only names the game itself writes are markers.
      {{"+1e3.offset"}, 0, true},
      {{"0offse.offset"}, 0, true},
      {{"007.offset"}, 0, true},
      {{"1e3.offset"}, 0, true},
      {{".offset"}, 0, true},
      {{"5.offset.offset"}, 0, true},
      {{"+1e3.offset", "0offse.offset", "9.offset"}, 9, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.files.empty() ? "none" : row.files[0]);
    fs::remove_all(scratch.path() / "assets");
    fs::remove_all(store.path() / "assets");
    makeDataFolder("wobbet");
    for (const auto& name : row.files) touch("wobbet", name);
    PlayState::songOffset = 40;  // a previous song's offset is not inherited
    EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), row.offset);
    EXPECT_EQ(fs::exists(userFolder("wobbet") / "0.offset"), row.zeroFileWritten);
    EXPECT_FALSE(fs::exists(dataFolder("wobbet") / "0.offset")) << "the pack is never written";
  }
  fs::remove_all(scratch.path() / "assets");
  fs::remove_all(store.path() / "assets");
  testing::internal::CaptureStdout();
  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 0) << "a missing folder reads 0";
  EXPECT_NE(testing::internal::GetCapturedStdout().find("No song data folder"), std::string::npos);
  EXPECT_FALSE(fs::exists(scratch.path() / "assets"));
  EXPECT_FALSE(fs::exists(store.path() / "assets"));
  EXPECT_THROW(SongOffsetFile::folderOf("../outside"), rt::Error);
  EXPECT_EQ(SongOffsetFile::nameFor(-20), "-20.offset");
  EXPECT_EQ(SongOffsetFile::nameFor(12.5), "12.5.offset");
}

using SongOffsetFileUserFolderTest = SongGenerationTest;

TEST_F(SongOffsetFileUserFolderTest, MarkersOfAReadOnlyPackAreShadowedInTheUserFolder) {
  // The pack ships a marker for one song and only the folder for another;
  // nothing below the pack may change while the game reads and moves them.
  makeDataFolder("wobbet");
  touch("wobbet", "5.offset");
  makeDataFolder("bishel");
  fs::permissions(scratch.path() / "assets", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const auto packBefore = listing(scratch.path());

  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 5) << "the pack's marker is read";
  EXPECT_EQ(SongOffsetFile::readOrCreate("Bishel"), 0);
  EXPECT_TRUE(fs::exists(userFolder("bishel") / "0.offset"));

  SongOffsetFile::move("Wobbet", 5, 6);
  EXPECT_TRUE(fs::exists(userFolder("wobbet") / "6.offset"));
  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 6) << "the user's marker comes first";
  SongOffsetFile::move("Wobbet", 6, 4);
  EXPECT_FALSE(fs::exists(userFolder("wobbet") / "6.offset")) << "the user's own marker is renamed";
  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 4);
  SongOffsetFile::move("Bishel", 0, -2);
  EXPECT_EQ(SongOffsetFile::readOrCreate("Bishel"), -2);
  EXPECT_THROW(SongOffsetFile::move("Zorrack", 0, 1), rt::Error) << "a song with no data folder anywhere";

  EXPECT_EQ(listing(scratch.path()), packBefore);
  fs::permissions(scratch.path() / "assets", fs::perms::owner_all, fs::perm_options::replace);
}

TEST_F(SongOffsetFileUserFolderTest, ALooseNameBesideTheMarkerIsNotTakenForIt) {
  // "0offse.offset" sorts before "3.offset"; read as a marker, the next change
  // would look for "0.offset", find none and write a second marker.
  makeDataFolder("wobbet");
  fs::create_directories(userFolder("wobbet"));
  for (const char* name : {"0offse.offset", "3.offset"}) std::ofstream(userFolder("wobbet") / name).put('\n');
  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 3);
  SongOffsetFile::move("Wobbet", 3, 4);
  EXPECT_EQ(SongOffsetFile::readOrCreate("Wobbet"), 4);
  std::vector<std::string> markers;
  for (const auto& entry : fs::directory_iterator(userFolder("wobbet"))) {
    const std::string name = entry.path().filename().string();
    if (SongOffsetFile::parseName(name)) markers.push_back(name);
  }
  EXPECT_EQ(markers, std::vector<std::string>{"4.offset"});
  EXPECT_TRUE(fs::exists(userFolder("wobbet") / "0offse.offset")) << "a file that is not ours is left alone";
}

// Charts whose notes reach far past their music, or pack thousands of hold
// pieces into seconds: generation builds no more than the song can play,
// says so on one line, and the song starts.
class SongGenerationBoundsTest : public SongGenerationTest {
 protected:
  void SetUp() override {
    SongGenerationTest::SetUp();
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    SongGenerationTest::TearDown();
  }
  // Wobbet's instrumental in the song library: `seconds` long, or none.
  void instrumental(double seconds) {
    std::vector<TestAsset> assets;
    if (seconds > 0) {
      scratch.writeBytes("assets/songs/wobbet/Inst.ogg", hosttest::makeOggTone(seconds, 8000, 1));
      assets.push_back({"assets/songs/wobbet/Inst.ogg", host::AssetType::MUSIC});
    }
    registerTestLibrary("songs", assets, scratch.path().string());
  }
  std::vector<std::string> cutLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : traces) {
      if (line.rfind("Wobbet: ", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  size_t pieceCount() {
    size_t pieces = 0;
    for (Note* note : generated()) pieces += note->isSustainNote ? 1 : 0;
    return pieces;
  }
  std::vector<std::string> traces;
};

TEST_F(SongGenerationBoundsTest, NotesAndHoldsStopAtTheEndOfTheMusic) {
  struct Case {
    const char* file;
    double musicSeconds;
    size_t notes;  // heads and pieces
    const char* line;
  };
  // At 100 bpm a piece is 150 ms. The far note (10^8 ms, or 2^31 - 1) is
  // dropped; the hold at 1000 ms ends with the music, or without music at
  // the twenty-minute cap.
  const Case cases[] = {
      {"chart-hold-kept-by-far-note.json", 0, 1 + (1200000 - 1000) / 150,
       "Wobbet: 1 note(s) after the end of the song (1200000 ms) dropped; 1 hold(s) ran past the end of the song "
       "(1200000 ms) and were cut there"},
      {"chart-hold-kept-by-far-note.json", 4, 1 + (4000 - 1000) / 150,
       "Wobbet: 1 note(s) after the end of the song (4000 ms) dropped; 1 hold(s) ran past the end of the song "
       "(4000 ms) and were cut there"},
      {"chart-hold-2e32-far-note.json", 4, 1 + (4000 - 1000) / 150,
       "Wobbet: 1 note(s) after the end of the song (4000 ms) dropped; 1 hold(s) ran past the end of the song "
       "(4000 ms) and were cut there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.musicSeconds) + " s of music");
    traces.clear();
    instrumental(c.musicSeconds);
    start(Song::parseJSONshit(faulttest::text(c.file)));
    EXPECT_EQ(generated().size(), c.notes);
    EXPECT_EQ(cutLines(), std::vector<std::string>{c.line});
    EXPECT_TRUE(play->generatedMusic);
  }
}

TEST_F(SongGenerationBoundsTest, AFastTempoGetsNoMoreHoldPiecesThanTheSongAllows) {
  instrumental(0);
  const rt::Ref<Song> chart = Song::parseJSONshit(faulttest::text("chart-tempo-65535.json"));
  ASSERT_EQ(chart->bpm, ChartCheck::MAX_BPM) << "the reader bounds the tempo";
  // A chart that reaches play without the reader (the editor's) is bounded
  // by generation itself.
  chart->bpm = 65535;
  start(chart);
  // 80 notes, 14 of them holds of 300 ms: 18,340 pieces of 0.23 ms unbounded.
  EXPECT_EQ(pieceCount(), static_cast<size_t>(ChartSpan::MAX_HOLD_PIECES));
  EXPECT_EQ(generated().size(), 80 + static_cast<size_t>(ChartSpan::MAX_HOLD_PIECES));
  ASSERT_EQ(cutLines().size(), 1u);
  EXPECT_NE(cutLines()[0].find("hold(s) shortened: the song's holds may have 12800 pieces in all"), std::string::npos)
      << cutLines()[0];
  // The song plays on: a few frames of it.
  runTo(100);
  for (int frame = 0; frame < 5; ++frame) step();
  EXPECT_TRUE(play->songStarted);
}

TEST_F(SongGenerationBoundsTest, AChartWithinItsMusicLosesNothing) {
  instrumental(30);
  start(makeChart("Wobbet", 100, {{{1000, 0, 600}, {2000, 5, 0}}, {{3000, 1, 1500}}}));
  EXPECT_EQ(generated().size(), 3u + 4 + 10);
  EXPECT_EQ(cutLines(), std::vector<std::string>{});
}

// A song chosen in a menu has its tracks read on a thread while the menu
// fades: the play's set-up takes them (nothing is left prepared) and plays
// what was read.
TEST_F(SongGenerationTest, AChosenSongsTracksAreReadAheadAndTakenBySetUp) {
  scratch.writeBytes("assets/songs/wobbet/Inst.ogg", hosttest::makeOggTone(3, 8000, 1));
  scratch.writeBytes("assets/songs/wobbet/Voices.ogg", hosttest::makeOggTone(2, 8000, 1));
  const std::string inst = "assets/songs/wobbet/Inst.ogg", voices = "assets/songs/wobbet/Voices.ogg";
  for (const bool needsVoices : {true, false}) {
    SCOPED_TRACE(needsVoices ? "with voices" : "without voices");
    auto songs = registerTestLibrary("songs", {{inst, host::AssetType::MUSIC}, {voices, host::AssetType::SOUND}},
                                     scratch.path().string());
    auto song = makeChart("Wobbet", 100, {{{1000, 0, 0}}});
    song->needsVoices = needsVoices;
    PlayChoice choice;
    choice.song = song;
    PlayLaunch::choose(choice);
    EXPECT_TRUE(songs->isSoundPrepared(inst));
    EXPECT_EQ(songs->isSoundPrepared(voices), needsVoices);
    start(song);
    EXPECT_FALSE(songs->isSoundPrepared(inst)) << "taken by the set-up";
    EXPECT_FALSE(songs->isSoundPrepared(voices));
    EXPECT_EQ(play->vocals->get_length(), needsVoices ? 2000 : 0);
  }
  PlayLaunch::current = PlayChoice{};
}

}  // namespace
}  // namespace beatwick::test

namespace beatwick::test {
namespace {

// Counts the steps play reports in each update.
class StepCountingPlay : public PlayState {
 public:
  void stepHit() override {
    ++stepsThisUpdate;
    PlayState::stepHit();
  }
  int32_t stepsThisUpdate = 0;
};

std::vector<std::string> tracedLinesStartingWith(const std::vector<std::string>& traces, std::string_view start) {
  std::vector<std::string> lines;
  for (const std::string& line : traces) {
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  }
  return lines;
}

size_t chartNotesAndRoom(const Song& chart, size_t& capacity) {
  size_t notes = 0;
  capacity = 0;
  for (const Section& section : chart.notes) {
    notes += section.sectionNotes.size();
    capacity += section.sectionNotes.capacity();
  }
  return notes;
}

// A tempo of 16,777,217 bpm is read as the editor's highest, and says so;
// a chart that reaches play without the reader at 2^31 bpm (each update then
// passes over a million steps) has no more than its share reported an update.
TEST_F(SongGenerationBoundsTest, TemposAreBoundedAtLoadAndStepsPerUpdateInPlay) {
  instrumental(0);
  const rt::Ref<Song> chart = Song::parseJSONshit(faulttest::text("chart-tempo-16777217-hold.json"));
  EXPECT_EQ(chart->bpm, ChartCheck::MAX_BPM);
  EXPECT_EQ(tracedLinesStartingWith(traces, "Chart wobbet corrected"),
            std::vector<std::string>{
                "Chart wobbet corrected: tempo 16777217 set to 5000 (tempos run from 1 to 5000 bpm)"});

  chart->bpm = 2147483648.0;
  PlayState::SONG = chart;
  auto counting = rt::make<StepCountingPlay>();
  play = counting;
  game->_requestedState = play;
  step();
  int32_t mostSteps = 0;
  int64_t allSteps = 0;
  for (int update = 0; update < 90; ++update) {
    counting->stepsThisUpdate = 0;
    step();
    mostSteps = std::max(mostSteps, counting->stepsThisUpdate);
    allSteps += counting->stepsThisUpdate;
  }
  EXPECT_TRUE(play->songStarted);
  EXPECT_EQ(mostSteps, BeatSteps::kMostStepsPerUpdate);
  EXPECT_LE(allSteps, 90 * BeatSteps::kMostStepsPerUpdate);
}

// 600,000 and 1,200,000 taps in twenty minutes: the reader keeps the song's
// cap (and only room for those), play sets them up, and a chart that
// reaches play without the reader past the cap is cut there too.
TEST_F(SongGenerationBoundsTest, ASongKeepsItsNoteCapFromTheReaderThroughPlaySetUp) {
  instrumental(0);
  const size_t cap = static_cast<size_t>(ChartCheck::MAX_NOTES);
  rt::Ref<Song> kept;
  for (int64_t taps : {600'000, 1'200'000}) {
    SCOPED_TRACE(taps);
    traces.clear();
    kept = Song::parseJSONshit(tapChartText(taps, 20));
    size_t capacity = 0;
    EXPECT_EQ(chartNotesAndRoom(*kept, capacity), cap);
    EXPECT_LE(capacity * sizeof(SectionNote), cap * sizeof(SectionNote)) << "room for the kept notes only";
    EXPECT_EQ(tracedLinesStartingWith(traces, "Chart Wobbet corrected"),
              std::vector<std::string>{"Chart Wobbet corrected: " + std::to_string(taps - ChartCheck::MAX_NOTES) +
                                       " notes past the song's cap of 60000 notes dropped"});
  }
  // As the chart editor might hand it to play: three more than the cap.
  for (int i = 0; i < 3; ++i) kept->notes.back().sectionNotes.push_back({1'190'000.0 + i, i, 0, {}, std::nullopt});
  traces.clear();
  start(kept);
  EXPECT_EQ(generated().size(), cap);
  EXPECT_EQ(cutLines(), std::vector<std::string>{"Wobbet: 3 note(s) past the song's cap of 60000 notes dropped"});
}

}  // namespace
}  // namespace beatwick::test
