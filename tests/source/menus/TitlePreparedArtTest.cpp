// The title reads its art while it waits for its first second: on the pack,
// every picture it prepared is the one it then shows, and a damaged one is
// reported once, as when it is loaded on the spot, while the title runs on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkPreparedImages.h"
#include "tests/source/PackAssets.h"
#include "tests/source/PackCopy.h"
#include "tests/source/menus/MenuTestSupport.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTitleArt[] = {"assets/images/pelloDanceTitle.png", "assets/images/logoBumpin.png",
                                     "assets/images/titleEnter.png", "assets/images/TheCrew.png"};

class TitlePreparedArtTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (!fs::is_directory(packFolder() + "/manifest")) GTEST_SKIP() << "no asset pack at " << packFolder();
  }
  // The title on a fresh copy of the pack, its first entry of the run.
  rt::Ref<TitleState> enterOnPack(const std::string& copy, const char* damagedFile) {
    pack = std::make_unique<PackCopy>(files.path() / copy, packFolder());
    if (damagedFile) pack->damage(damagedFile, "\x89PNG\r\n\x1a\n not a picture");
    resetMenuStatics();
    brindlekit::BkAssets::clearProblemReports();
    beforeCreate = [this] { ASSERT_EQ(pack->registerLibraries(), ""); };
    auto title = rt::make<TitleState>();
    start(title);
    return title;
  }
  int reportsOf(const std::string& id) const { return tracedCount("Asset problem \"" + id + "\""); }

  std::unique_ptr<PackCopy> pack;
};

TEST_F(TitlePreparedArtTest, TheArtPreparedDuringTheWaitIsTheArtShown) {
  auto title = enterOnPack("whole", nullptr);
  for (const char* id : kTitleArt) EXPECT_TRUE(brindlekit::BkPreparedImages::isPrepared(id)) << id;
  EXPECT_EQ(title->pelloDance, nullptr);
  seconds(1.2);
  ASSERT_NE(title->pelloDance, nullptr);
  EXPECT_EQ(brindlekit::BkPreparedImages::count(), 0u);
  for (const auto& sprite : {title->pelloDance, title->logoBl, title->titleText}) {
    ASSERT_NE(sprite->frames, nullptr);
    EXPECT_GT(sprite->frames->frames.size(), 1u);
  }
  EXPECT_EQ(tracedCount("Asset problem"), 0);
}

TEST_F(TitlePreparedArtTest, ADamagedPicturePreparedAheadIsReportedOnceAndTheTitleRunsOn) {
  std::vector<std::string> lines;
  for (const bool ahead : {true, false}) {
    SCOPED_TRACE(ahead ? "prepared ahead" : "loaded on the spot");
    auto title = enterOnPack(ahead ? "ahead" : "on the spot", kTitleArt[1]);
    if (!ahead) brindlekit::BkPreparedImages::clear();
    traces.clear();
    seconds(1.2);
    ASSERT_NE(title->logoBl, nullptr);
    EXPECT_EQ(reportsOf(kTitleArt[1]), 1);
    for (const std::string& line : traces) {
      if (line.find("Asset problem") != std::string::npos) lines.push_back(line);
    }
    stopGame();
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
}  // namespace beatwick::test
