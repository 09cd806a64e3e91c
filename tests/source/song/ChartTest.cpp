// Charts read through the asset libraries: the folder key and file name
// rules, the trimming of stray text after the last brace, absent and unknown
// keys, the round trip through the chart text, and clear errors for charts
// that are missing or are not charts.
#include <gtest/gtest.h>

#include <string>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/TempDir.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "source/shell/Paths.h"
#include "source/song/Song.h"

namespace beatwick {
namespace {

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
  void SetUp() override {
    host::Assets::reset();
    Paths::currentLevel.reset();
  }
  void TearDown() override { host::Assets::reset(); }

  void addCharts(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string assets;
    for (const auto& [path, content] : files) {
      dir.write(path, content);
      if (!assets.empty()) assets += ",";
      assets += R"({"id":")" + path + R"(","type":"TEXT"})";
    }
    dir.write("manifest/default.json", R"({"name":"default","rootPath":"../","assets":[)" + assets + "]}");
    host::Assets::registerLibrary(
        "default", host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/default.json"))));
  }

  hosttest::TempDir dir;
};

TEST_F(ChartTest, FolderKeyAndChartNameFormTheAssetPath) {
  addCharts({{"assets/data/dellow-parrit/dellow parrit-hard.json", kChart}, {"assets/data//wobbet.json", kChart}});

  auto chart = Song::loadFromJson("Dellow Parrit-Hard", "Dellow Parrit");
  EXPECT_EQ(chart->song, "Dellow Parrit");
  // No folder at all gives an empty folder part.
  EXPECT_EQ(Song::loadFromJson("wobbet", "")->song, "Dellow Parrit");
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
  EXPECT_TRUE(second.altAnim);
  EXPECT_FALSE(second.mustHitSection);
}

TEST_F(ChartTest, StrayTextAfterTheLastBraceIsDropped) {
  std::string chart = std::string("\n  ") + kChart + "\n}}garbage\nmore garbage \t\n";
  // The trim keeps everything up to the last brace, which here closes two extra braces.
  EXPECT_THROW(Song::parseJSONshit(Song::trimChartText(chart)), rt::Error);
  addCharts({{"assets/data/dellow-parrit/dellow parrit.json", std::string(kChart) + "\nstray text\x01 "}});
  EXPECT_EQ(Song::loadFromJson("Dellow Parrit", "Dellow Parrit")->notes.size(), 2u);
  EXPECT_EQ(Song::trimChartText("  no braces at all  "), "");
}

TEST_F(ChartTest, AbsentKeysReadAsAbsentAndEveryLoadedChartIsValid) {
  auto chart = Song::parseJSONshit(
      R"({"song":{"song":"Wobbet","bpm":100,"validScore":false,"notes":[{"sectionNotes":[[10,0]]}]}})");
  EXPECT_TRUE(chart->validScore);
  EXPECT_FALSE(chart->duvVersion.has_value());
  EXPECT_FALSE(chart->noteStyle.has_value());
  EXPECT_FALSE(chart->stage.has_value());
  EXPECT_FALSE(chart->needsVoices);
  const Section& section = chart->notes[0];
  EXPECT_FALSE(section.changeBPM);
  EXPECT_FALSE(section.bpm.has_value());
  EXPECT_FALSE(section.altAnim);
  EXPECT_DOUBLE_EQ(section.sectionNotes[0].sustainLength, 0);
}

TEST_F(ChartTest, UnknownKeysSurviveARoundTrip) {
  auto chart = Song::parseJSONshit(kChart);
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
             {"assets/data/wobbet/empty.json", "   "}});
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
           {"../../../secret", "Could not load chart data/wobbet/../../../secret.json: Unsafe"}}) {
    try {
      Song::loadFromJson(c.chart, "wobbet");
      ADD_FAILURE() << c.chart << " loaded";
    } catch (const rt::Error& error) {
      EXPECT_NE(error.message().find(c.expected), std::string::npos) << error.message();
    }
  }
}

}  // namespace
}  // namespace beatwick
