// The game's save file as the title screen opens it: a damaged file is set
// aside under a dated name and the game starts from the defaults, a write
// that fails is reported once and retried at the next save, and seeded
// mutations of a save never stop the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "runtime/Json.h"
#include "source/menus/TitleState.h"
#include "source/settings/VestoEngineData.h"
#include "tests/runtime/FaultCases.h"
#include "tests/runtime/FuzzMutator.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;
using brindlekit::BkG;

class SaveFileTest : public GameTest {
 protected:
  void TearDown() override {
    display::SharedObject::closeAll();
    GameTest::TearDown();
  }
  fs::path folder() { return store.path() / TitleState::SAVE_PATH; }
  fs::path file() { return folder() / (std::string(TitleState::SAVE_NAME) + ".json"); }
  void writeSave(const std::string& content) {
    fs::create_directories(folder());
    std::ofstream(file(), std::ios::binary) << content;
  }
  // What a new start does: the save is read from disk, bound and given its defaults.
  void start() {
    display::SharedObject::closeAll();
    ASSERT_TRUE(BkG::save->bind(TitleState::SAVE_NAME, std::string(TitleState::SAVE_PATH)));
    VestoEngineData::initSave();
  }
  std::vector<std::string> setAside() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
    }
    return names;
  }
  static size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

TEST_F(SaveFileTest, ASaveWithANumberOfHundredsOfZerosIsRead) {
  writeSave(faulttest::text("save-long-zeros.json"));  // once a crash on every start
  start();
  EXPECT_EQ(VestoEngineData::data().get("scrollSpeed").toFloat(), 0.0);
  EXPECT_EQ(VestoEngineData::data().get("songScores").asObject()->get("Wobbet").toInt(), 1200);
  EXPECT_TRUE(setAside().empty());
}

TEST_F(SaveFileTest, AnUnreadableSaveIsSetAsideWithItsDateAndTheGameStartsFromWhatCouldBeRead) {
  const std::string damaged = "{\"scrollSpeed\": 2, \"ghost\": fal";
  writeSave(damaged);
  testing::internal::CaptureStdout();
  start();
  const std::string printed = testing::internal::GetCapturedStdout();
  const std::vector<std::string> aside = setAside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(tonewick\.json\.corrupt-\d{4}-\d\d-\d\d-\d{6})"))) << aside[0];
  std::ifstream kept(folder() / aside[0]);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged) << "the damaged save is kept as it was";
  EXPECT_EQ(count(printed, "could not be read"), 1u) << printed;
  EXPECT_NE(printed.find(aside[0]), std::string::npos) << "the player is told where it went: " << printed;
  EXPECT_NE(printed.find("left out: ghost"), std::string::npos) << printed;
  EXPECT_EQ(VestoEngineData::data().get("ghost").toString(), "true") << "the entry cut short takes its default";
  EXPECT_EQ(VestoEngineData::data().get("scrollSpeed").toString(), "2") << "the entry before the cut is kept";
  EXPECT_FALSE(fs::exists(file())) << "nothing is written until the game saves";
  BkG::save->flush();
  start();
  EXPECT_EQ(setAside().size(), 1u) << "the new save reads back";
}

// A save written by the older writer under a song name with a lone low
// surrogate holds the raw bytes ED B8 80, which no reader takes: that one
// score is set aside, not every score, setting and bind.
TEST_F(SaveFileTest, ASaveWithTheRawBytesOfALoneSurrogateLosesOnlyThatEntry) {
  const std::string damaged =
      "{\"upBind\":\"W\",\"songScores\":{\"$map\":{\"Wobbet\":1200,\"w\xED\xB8\x80x\":4321,\"Lolli-hard\":900}},"
      "\"scrollSpeed\":2.5,\"downscroll\":true}";
  writeSave(damaged);
  testing::internal::CaptureStdout();
  start();
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(setAside().size(), 1u) << "the file as it was is kept beside";
  EXPECT_NE(printed.find("left out: songScores/$map/w\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdx"), std::string::npos)
      << printed;
  EXPECT_EQ(VestoEngineData::data().get("upBind").toString(), "W");
  EXPECT_EQ(VestoEngineData::data().get("scrollSpeed").toFloat(), 2.5);
  EXPECT_TRUE(VestoEngineData::data().get("downscroll").asBool());
  const rt::Dynamic scores = VestoEngineData::data().get("songScores");
  ASSERT_TRUE(scores.isMap());
  EXPECT_EQ(scores.asMap()->entries.size(), 2u);
  EXPECT_EQ(scores.asMap()->get("Wobbet").toInt(), 1200);
  EXPECT_EQ(scores.asMap()->get("Lolli-hard").toInt(), 900);
  BkG::save->flush();
  start();
  EXPECT_EQ(setAside().size(), 1u) << "what the game wrote next reads back whole";
  EXPECT_EQ(VestoEngineData::data().get("songScores").asMap()->entries.size(), 2u);
}

TEST_F(SaveFileTest, AFailedWriteIsReportedOnceKeptAndWrittenAtTheNextSave) {
  start();
  ASSERT_TRUE(BkG::save->flush());
  // A folder where the save file should be: every write fails, as on a full disk.
  fs::remove(file());
  fs::create_directories(file());
  testing::internal::CaptureStdout();
  VestoEngineData::data().set("scrollSpeed", 2.5);
  for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(BkG::save->flush());  // the options flush every frame
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(printed, "could not be written"), 1u) << printed;
  EXPECT_EQ(VestoEngineData::data().get("scrollSpeed").toFloat(), 2.5) << "the change is kept in memory";

  fs::remove_all(file());
  EXPECT_TRUE(BkG::save->flush());
  start();
  EXPECT_EQ(VestoEngineData::data().get("scrollSpeed").toFloat(), 2.5) << "written at the next save";

  // A later failure is reported again: the player learns of each new problem.
  fs::remove(file());
  fs::create_directories(file());
  testing::internal::CaptureStdout();
  EXPECT_FALSE(BkG::save->flush());
  printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(count(printed, "could not be written"), 1u) << printed;
}

TEST_F(SaveFileTest, MutatedSavesAreReadOrSetAsideAndTheGameAlwaysStarts) {
  start();
  VestoEngineData::data().set("songScores", rt::Json::parse(R"({"Wobbet":1200,"Dellow Parrit-hard":34000})"));
  VestoEngineData::data().set("upBind", std::string("UP"));
  BkG::save->flush();
  std::ifstream in(file());
  const std::string valid((std::istreambuf_iterator<char>(in)), {});
  fuzztest::Mutator mutator(0x5eed42);
  int setAsideCount = 0;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 400; ++i) {
    writeSave(mutator.mutate(valid));
    const size_t asideBefore = setAside().size();
    start();
    if (setAside().size() > asideBefore) ++setAsideCount;
    for (const char* key : {"downscroll", "scrollSpeed", "fpsCap", "frames", "upBind", "killBind"}) {
      EXPECT_FALSE(VestoEngineData::data().get(key).isNull()) << key << ", input " << i;
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GT(setAsideCount, 0);
  EXPECT_LT(setAsideCount, 400);
}

}  // namespace
}  // namespace beatwick::test
