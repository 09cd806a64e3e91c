// Charts read through the asset libraries: the folder key and file name
// rules, the trimming of stray text after the last brace, absent and unknown
// keys, the round trip through the chart text, clear errors for charts that
// are missing or are not charts, corrections of what cannot be played, and
// seeded mutations through the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/TempDir.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "source/shell/Paths.h"
#include "source/song/Song.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"

namespace beatwick {
namespace {

// Several tests share this chart, so their expected numbers depend on it. It also carries entries
// the reader has no field for: the "author" and "sectionColour" keys and the fourth value "marker"
// of the note at 2000, which UnknownKeysSurviveARoundTrip looks for. The fuzz test mutates this
// text too, so an edit here changes its inputs as well.
const char kChart[] = R"({"song":{"song":"Dellow Parrit","notes":[
  {"sectionNotes":[[0,1,0],[150.5,5,300]],"lengthInSteps":16,"typeOfSection":0,"mustHitSection":true,
   "bpm":120,"changeBPM":false,"altAnim":false,"sectionColour":"teal"},
  {"sectionNotes":[[2000,2,0,"marker"]],"lengthInSteps":16,"typeOfSection":0,"mustHitSection":false,
   "bpm":240,"changeBPM":true,"altAnim":true}],
  "bpm":120,"needsVoices":true,"speed":2.1,"player1":"zov","player2":"pello","duvVersion":"duv",
  "noteStyle":"normal","stage":"stage","validScore":false,"author":"someone"}})";

// A default library whose manifest lists the given chart files.
class ChartTest : public ::testing::Test {
 protected:
  // The asset libraries and the current level are static state that outlives a fixture, so both
  // are reset before a test registers its own library.
  void SetUp() override {
    host::Assets::reset();
    Paths::currentLevel.reset();
  }
  // Runs before the fixture's members are destroyed, so the library built from the manifest in
  // `dir` is dropped while that folder's object still exists.
  void TearDown() override { host::Assets::reset(); }

  // Writes the charts and registers a library that knows exactly these files. The manifest is
  // built from this call's list alone, so a test passes all its charts in one call. Paths are
  // pasted into the JSON without escaping and must hold no quotes or backslashes.
  void addCharts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string assets;
    for (const auto& [path, content] : files) {
      dir.write(path, content);
      if (!assets.empty()) assets += ",";
      assets += R"({"id":")" + path + R"(","type":"TEXT"})";
    }
    // The manifest sits one folder below the charts, so the root path "../" leads from it back to
    // `dir`, where the listed ids are real relative paths.
    dir.write("manifest/default.json", R"({"name":"default","rootPath":"../","assets":[)" + assets + "]}");
    host::Assets::registerLibrary(
        "default", host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/default.json"))));
  }

  // GoogleTest makes a new fixture object for each test, so charts written by one test are not
  // there for the next.
  hosttest::TempDir dir;
};

TEST_F(ChartTest, FolderKeyAndChartNameFormTheAssetPath) {
  addCharts({{"assets/data/dellow-parrit/dellow parrit-hard.json", kChart}, {"assets/data//wobbet.json", kChart}});

  // The two arguments are changed differently: the folder "Dellow Parrit" becomes "dellow-parrit",
  // while the chart name is only lower-cased and keeps its space, giving "dellow
  // parrit-hard.json".
  auto chart = Song::loadFromJson("Dellow Parrit-Hard", "Dellow Parrit");
  EXPECT_EQ(chart->song, "Dellow Parrit");
  // No folder at all gives an empty folder part.
  EXPECT_EQ(Song::loadFromJson("wobbet", "")->song, "Dellow Parrit");
  // Two spaces in the name show that every space is replaced, not just the first.
  EXPECT_EQ(Song::folderKey("My Big Song"), "my-big-song");
}

TEST_F(ChartTest, FieldsSectionsAndNotesAreRead) {
  auto chart = Song::parseJSONshit(kChart);
  EXPECT_DOUBLE_EQ(chart->bpm, 120);
  EXPECT_DOUBLE_EQ(chart->speed, 2.1);
  EXPECT_EQ(chart->player2, "pello");
  ASSERT_EQ(chart->notes.size(), 2u);
  const Section& first = chart->notes[0];
  ASSERT_EQ(first.sectionNotes.size(), 2u);
  EXPECT_DOUBLE_EQ(first.sectionNotes[1].strumTime, 150.5);
  EXPECT_EQ(first.sectionNotes[1].noteData, 5);
  EXPECT_DOUBLE_EQ(first.sectionNotes[1].sustainLength, 300);
  EXPECT_TRUE(first.mustHitSection);
  EXPECT_FALSE(first.changeBPM);
  const Section& second = chart->notes[1];
  EXPECT_TRUE(second.changeBPM);
  EXPECT_EQ(second.bpm, 240);
  // Compared as an optional, so an absent key, a false and a true stay three different results.
  EXPECT_EQ(second.altAnim, std::optional<bool>(true));
  EXPECT_FALSE(second.mustHitSection);
}

TEST_F(ChartTest, StrayTextAfterTheLastBraceIsDropped) {
  std::string chart = std::string("\n  ") + kChart + "\n}}garbage\nmore garbage \t\n";
  // The trim keeps everything up to the last brace, which here closes two extra braces.
  EXPECT_THROW(Song::parseJSONshit(Song::trimChartText(chart)), rt::Error);
  // This stray text holds no brace, so the cut falls right after the chart's own last brace. The
  // untrimmed file loads, which shows that loadFromJson trims before it parses.
  addCharts({{"assets/data/dellow-parrit/dellow parrit.json", std::string(kChart) + "\nstray text\x01 "}});
  EXPECT_EQ(Song::loadFromJson("Dellow Parrit", "Dellow Parrit")->notes.size(), 2u);
  // Without a brace nothing is kept. The reader reports such an empty text with its own message,
  // as the "empty" case of MissingOrBrokenChartsAreClearErrors expects.
  EXPECT_EQ(Song::trimChartText("  no braces at all  "), "");
}

TEST_F(ChartTest, AbsentKeysReadAsAbsentAndEveryLoadedChartIsValid) {
  auto chart = Song::parseJSONshit(
      R"({"song":{"song":"Wobbet","bpm":100,"validScore":false,"notes":[{"sectionNotes":[[10,0]]}]}})");
  // The text says false: loading sets this flag whatever the file holds.
  EXPECT_TRUE(chart->validScore);
  EXPECT_FALSE(chart->duvVersion.has_value());
  EXPECT_FALSE(chart->noteStyle.has_value());
  EXPECT_FALSE(chart->stage.has_value());
  EXPECT_FALSE(chart->needsVoices);
  const Section& section = chart->notes[0];
  EXPECT_FALSE(section.changeBPM);
  EXPECT_FALSE(section.bpm.has_value());
  EXPECT_FALSE(section.altAnim.has_value()) << "written back as null";
  // The note is [10,0], two values only. A missing sustain reads as 0, whereas a missing lane is
  // refused, as the [1] entry of "wobbet-hard" shows further down.
  EXPECT_DOUBLE_EQ(section.sectionNotes[0].sustainLength, 0);
}

TEST_F(ChartTest, UnknownKeysSurviveARoundTrip) {
  auto chart = Song::parseJSONshit(kChart);
  // The chart is read, written, read and written once more before the check, so a key has to
  // survive both the reader and the writer. The unknown keys are then looked up in the JSON
  // itself.
  auto again = Song::parseJSONshit(chart->toJson());
  rt::Dynamic record = rt::Json::parse(again->toJson()).asObject()->get("song");
  EXPECT_EQ(record.asObject()->get("author").toString(), "someone");
  auto sections = record.asObject()->get("notes").asArray();
  EXPECT_EQ(sections->get(0).asObject()->get("sectionColour").toString(), "teal");
  auto entry = sections->get(1).asObject()->get("sectionNotes").asArray()->get(0).asArray();
  ASSERT_EQ(entry->size(), 4u);
  EXPECT_EQ(entry->get(3).toString(), "marker");
  EXPECT_EQ(again->notes[1].sectionNotes[0].strumTime, 2000);
  EXPECT_EQ(again->player2, "pello");
}

TEST_F(ChartTest, MissingOrBrokenChartsAreClearErrors) {
  addCharts({{"assets/data/wobbet/wobbet.json", "{\"song\": {\"bpm\": 1,, }"},
             {"assets/data/wobbet/wobbet-easy.json", R"({"notsong":{}})"},
             {"assets/data/wobbet/wobbet-hard.json", R"({"song":{"notes":[{"sectionNotes":[[1]]}]}})"},
             {"assets/data/wobbet/empty.json", "   "},
             {"assets/data/wobbet/long-zeros.json", faulttest::text("chart-long-zeros.json")},
             {"assets/data/wobbet/no-tempo.json", R"({"song":{"song":"Wobbet","notes":[]}})"},
             {"assets/data/wobbet/negative-tempo.json", R"({"song":{"song":"Wobbet","bpm":-120,"notes":[]}})"}});
  // `expected` is only a part of the message, so a case can leave out the path or the parser's
  // details around it.
  struct Case {
    std::string chart;
    std::string expected;
  };
  for (const Case& c : std::vector<Case>{
           {"missing", "Could not load chart assets/data/wobbet/missing.json"},
           {"wobbet", "Chart assets/data/wobbet/wobbet.json cannot be read: Invalid JSON"},
           {"wobbet-easy", "has no \"song\" record"},
           {"wobbet-hard", "section 0, note 0 is not a [time, lane, sustain] entry"},
           {"empty", "the chart text is empty"},
           {"../../../secret", "Could not load chart data/wobbet/../../../secret.json: Unsafe"},
           {"long-zeros", "has no \"song\" record"},  // once a crash inside the JSON parser
           {"no-tempo", "the chart's tempo must be above 0 (it is 0)"},
           {"negative-tempo", "the chart's tempo must be above 0 (it is -120)"}}) {
    // A try block is used instead of EXPECT_THROW because the message is checked as well. Only
    // rt::Error is caught; an exception of another type fails the test.
    try {
      Song::loadFromJson(c.chart, "wobbet");
      ADD_FAILURE() << c.chart << " loaded";
    } catch (const rt::Error& error) {
      EXPECT_NE(error.message().find(c.expected), std::string::npos) << error.message();
    }
  }
}

// A chart names folders twice: the folder it is loaded from, and its song
// name, from which play makes the song's asset and folder names. Each must
// be one folder name; a section's length is bounded, since the clock and
// the editor walk sections step by step.
TEST_F(ChartTest, NamesThatAreNotOneFolderAndOverlongSectionsAreRefused) {
  addCharts({{"assets/data/wobbet/wobbet.json", faulttest::text("chart-song-name-dot-dot.json")},
             {"assets/data/wobbet/wobbet-hard.json", faulttest::text("chart-section-length-2147483647.json")}});
  struct Load {
    std::string chart;
    std::string folder;
    std::string expected;
  };
  // The first four cases are refused for the names passed in. The last two pass valid names and
  // are refused for what the file holds: its song name and its section length.
  for (const Load& c : std::vector<Load>{
           {"wobbet", "a/b", "Unsafe chart folder name: \"a/b\""},
           {"wobbet", "/abs", "Unsafe chart folder name: \"/abs\""},
           {"wobbet", "..", "Unsafe chart folder name: \"..\""},
           {"wobbet/../wobbet", "wobbet", "Unsafe chart name: \"wobbet/../wobbet\""},
           {"wobbet", "wobbet", "the chart's song name \"a/../b\" cannot name a song folder"},
           {"wobbet-hard", "wobbet", "section 0 is 2147483647 steps long; a section may have at most 999"}}) {
    SCOPED_TRACE(c.chart + " in " + c.folder);
    try {
      Song::loadFromJson(c.chart, c.folder);
      ADD_FAILURE() << "loaded";
    } catch (const rt::Error& error) {
      EXPECT_NE(error.message().find(c.expected), std::string::npos) << error.message();
    }
  }
  // Builds the smallest chart with one section. The name goes through the JSON writer, so quotes
  // and control characters in it are escaped and reach the reader as part of the name instead of
  // breaking the text.
  const auto chartNamed = [](const std::string& name, int32_t steps) {
    return std::string(R"({"song":{"song":)") + rt::Json::stringify(rt::Dynamic(name)) +
           R"(,"bpm":100,"notes":[{"lengthInSteps":)" + std::to_string(steps) + R"(,"sectionNotes":[]}]}})";
  };
  for (const char* name : {"/abs", "a/b", "..", "a/../b", "c:d"}) {
    EXPECT_THROW(Song::parseJSONshit(chartNamed(name, 16)), rt::Error) << name;
  }
  // The explicit length keeps the zero byte and the "b"; built from the bare literal, the string
  // would end at "a".
  EXPECT_THROW(Song::parseJSONshit(chartNamed(std::string("a\0b", 3), 16)), rt::Error);
  // One step over the limit is refused here; the loop below loads charts at exactly the limit, so
  // the two together pin the bound.
  EXPECT_THROW(Song::parseJSONshit(chartNamed("Wobbet", Section::MAX_LENGTH_IN_STEPS + 1)), rt::Error);
  // A negative length that wraps to a long one as an Int.
  EXPECT_THROW(Song::parseJSONshit(R"({"song":{"song":"Wobbet","bpm":100,"notes":[{"lengthInSteps":-2147483649,"sectionNotes":[]}]}})"),
               rt::Error);
  // An empty song name is accepted, unlike the names above.
  for (const char* name : {"Sorvel Nice", "Wobbet", ""}) {
    EXPECT_EQ(Song::parseJSONshit(chartNamed(name, Section::MAX_LENGTH_IN_STEPS))->song, name);
  }
}

// What the play could not play is corrected at load, with one line saying
// what changed; a playable chart loads untouched and silently.
TEST_F(ChartTest, UnplayableNumbersAreCorrectedAtLoadWithOneLine) {
  // `song` is the input; `lanes`, `holds`, `speed` and `changeBPM` are what the loaded chart must
  // hold afterwards. Only the first section is compared, so each case has just one.
  struct Case {
    const char* what;
    std::string song;  // the "song" record's body after the tempo
    std::vector<int> lanes;
    std::vector<double> holds;
    double speed;
    bool changeBPM;
    std::string line;  // "" when nothing is said
  };
  // A missing speed reads as 0 and is then corrected like a negative one. Several corrections in
  // one chart are joined with "; " in a single line, and the counts come without a singular form
  // ("1 tempo changes").
  const Case cases[] = {
      {"playable", R"("speed":2,"notes":[{"sectionNotes":[[0,0,0],[10,7,50]]}])", {0, 7}, {0, 50}, 2, false, ""},
      {"lanes outside 0 to 7", R"("speed":2,"notes":[{"sectionNotes":[[0,-1,0],[5,3,0],[10,8,0],[20,900,0]]}])", {3},
       {0}, 2, false, "Chart Wobbet corrected: 3 notes outside lanes 0 to 7 dropped"},
      {"negative holds", R"("speed":2,"notes":[{"sectionNotes":[[0,1,-5],[10,2,-0.5],[20,3,0]]}])", {1, 2, 3},
       {0, 0, 0}, 2, false, "Chart Wobbet corrected: 2 negative holds set to 0"},
      {"no speed", R"("notes":[{"sectionNotes":[[0,1,0]]}])", {1}, {0}, 1, false,
       "Chart Wobbet corrected: speed 0 set to 1"},
      {"negative speed and a bad tempo change", R"("speed":-3,"notes":[{"changeBPM":true,"bpm":0,"sectionNotes":[]}])",
       {}, {}, 1, false,
       "Chart Wobbet corrected: speed -3 set to 1; 1 tempo changes without a positive tempo turned off"},
      {"a good tempo change", R"("speed":1,"notes":[{"changeBPM":true,"bpm":90,"sectionNotes":[]}])", {}, {}, 1, true,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captures only around the parse, so the text compared below is what loading this one chart
    // printed.
    testing::internal::CaptureStdout();
    auto chart = Song::parseJSONshit(R"({"song":{"song":"Wobbet","bpm":100,)" + c.song + "}}");
    const std::string printed = testing::internal::GetCapturedStdout();
    std::vector<int> lanes;
    std::vector<double> holds;
    for (const SectionNote& note : chart->notes[0].sectionNotes) {
      lanes.push_back(note.noteData);
      holds.push_back(note.sustainLength);
    }
    EXPECT_EQ(lanes, c.lanes);
    EXPECT_EQ(holds, c.holds);
    EXPECT_EQ(chart->speed, c.speed);
    EXPECT_EQ(chart->notes[0].changeBPM, c.changeBPM);
    if (c.line.empty()) {
      EXPECT_EQ(printed, "");
    } else {
      // The sentence and its newline must end the output. For "speed 0 set to 1" the line has 40
      // characters, so an output of 41 has to match at 41 - 40 - 1 = 0.
      EXPECT_EQ(printed.find(c.line + "\n"), printed.size() - c.line.size() - 1) << printed;
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
  }
}

// Seeded mutations of a chart through the chart reader: an rt::Error is the
// only accepted failure, and whatever loads is playable as it stands.
TEST_F(ChartTest, MutatedChartsLoadPlayableOrAreRefusedWithAnError) {
  // The fixed seed keeps the inputs the same from run to run, so the input number in a failure
  // message identifies the case.
  fuzztest::Mutator mutator(0x5eed40);
  int refused = 0, loaded = 0;
  // Loading prints a line for a corrected chart, which over 3000 inputs would bury the test's own
  // output.
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3000; ++i) {
    const std::string input = mutator.mutate(std::string(kChart));
    try {
      auto chart = Song::parseJSONshit(Song::trimChartText(input));
      ++loaded;
      // A tempo that is not positive makes the reader refuse the chart, while a bad speed is set
      // to 1; either way a loaded chart has both above 0.
      EXPECT_GT(chart->bpm, 0) << "input " << i;
      EXPECT_GT(chart->speed, 0) << "input " << i;
      for (const Section& section : chart->notes) {
        // A section's tempo matters only when its change flag is set; with the flag off it may be
        // absent or unusable.
        EXPECT_TRUE(!section.changeBPM || (section.bpm && *section.bpm > 0)) << "input " << i;
        for (const SectionNote& note : section.sectionNotes) {
          EXPECT_TRUE(note.noteData >= 0 && note.noteData < 8 && note.sustainLength >= 0) << "input " << i;
        }
      }
      Song::parseJSONshit(chart->toJson());  // what loaded is written and read again
    } catch (const rt::Error&) {
      ++refused;
    }
  }
  testing::internal::GetCapturedStdout();
  // Both outcomes must occur, or the loop would pass without having tested one of them.
  EXPECT_GT(refused, 0);
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace beatwick
