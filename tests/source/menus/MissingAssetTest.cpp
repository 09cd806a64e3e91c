// The game on a copy of the generated pack in which one picture, atlas
// description, sound or chart is removed or damaged: the screen that loads
// it still starts and keeps answering, a sprite left without frames shows
// the default logo, a missing sound is silent, and the problem is reported
// exactly once with the asset's id however often the asset is asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brindlekit/BkG.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/system/BkAssets.h"
#include "source/menus/FreeplayState.h"
#include "source/menus/MainMenuState.h"
#include "tests/source/PackAssets.h"
#include "tests/source/PackCopy.h"
#include "tests/source/menus/MenuTestSupport.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;
using brindlekit::BkG;
using brindlekit::BkKey;

class MissingAssetTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (!fs::is_directory(packFolder() + "/manifest")) GTEST_SKIP() << "no asset pack at " << packFolder();
    pack = std::make_unique<PackCopy>(files.path(), packFolder());
    PlayLaunch::playScreen = [] { return rt::make<brindlekit::BkState>(); };
  }
  // Starts `screen` on the pack copy (registered after the menu set-up's own
  // small library, which it replaces).
  void startOnPack(const rt::Ref<brindlekit::BkState>& screen) {
    beforeCreate = [this] { ASSERT_EQ(pack->registerLibraries(), ""); };
    start(screen);
    ASSERT_EQ(current(), screen.get());
  }
  int reportsOf(const std::string& id) const { return tracedCount("Asset problem \"" + id + "\""); }
  int allReports() const { return tracedCount("Asset problem"); }
  // The report lines, for failure messages.
  std::string reports() const {
    std::string lines;
    for (const std::string& line : traces) {
      if (line.find("Asset problem") != std::string::npos) lines += line + "\n";
    }
    return lines;
  }

  // A fresh copy of the pack with `file` removed (no bytes) or replaced by
  // `bytes`, and no game, report or diagnostic line yet.
  void breakFile(const std::string& copyName, const std::string& file, const char* bytes) {
    pack = std::make_unique<PackCopy>(files.path() / copyName, packFolder());
    bytes ? pack->damage(file, bytes) : pack->remove(file);
    brindlekit::BkAssets::clearProblemReports();
    stopGame();
    traces.clear();
    resetMenuStatics();
  }

  std::unique_ptr<PackCopy> pack;
};

constexpr const char* kMenuPicture = "assets/images/BWK_main_menu_assets.png";
constexpr const char* kMenuAtlas = "assets/images/BWK_main_menu_assets.xml";
constexpr const char* kScrollSound = "assets/sounds/scrollMenu.ogg";

TEST_F(MissingAssetTest, MainMenuStartsWithoutItsAtlasAndShowsTheLogo) {
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;  // null: the file is removed
  };
  const Case cases[] = {
      {"picture removed", kMenuPicture, nullptr},
      {"picture damaged", kMenuPicture, "\x89PNG\r\n\x1a\n this is not a picture"},
      {"description removed", kMenuAtlas, nullptr},
      {"description damaged", kMenuAtlas, "<TextureAtlas imagePath=\"x.png\"><SubTexture name="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    breakFile(c.name, c.file, c.bytes);
    auto menu = rt::make<MainMenuState>();
    startOnPack(menu);
    // The menu runs, answers its keys and reloads nothing that would report again.
    seconds(1.5);
    tap(BkKey::DOWN);
    EXPECT_EQ(menu->curSelected, 1);
    ASSERT_EQ(menu->menuItems->length, 3);
    game->draw();
    for (int32_t i = 0; i < 3; ++i) {
      auto* item = menu->menuItems->at(i);
      ASSERT_NE(item->graphic, nullptr);
      EXPECT_EQ(item->graphic->key.value_or(""), brindlekit::BkAssets::DEFAULT_LOGO) << "entry " << i;
    }
    EXPECT_EQ(reportsOf(c.file), 1) << reports();
    EXPECT_EQ(allReports(), 1) << "nothing else of the pack is missing:\n" << reports();
  }
}

TEST_F(MissingAssetTest, AMissingOrDamagedSoundIsSilentAndReportedOnce) {
  for (const char* bytes : {static_cast<const char*>(nullptr), "OggS but not a stream"}) {
    SCOPED_TRACE(bytes ? "damaged" : "removed");
    breakFile(bytes ? "damaged" : "removed", kScrollSound, bytes);
    auto menu = rt::make<MainMenuState>();
    startOnPack(menu);
    seconds(1.5);
    // Every move asks for the scroll sound again.
    for (int i = 0; i < 4; ++i) tap(BkKey::DOWN);
    EXPECT_EQ(menu->curSelected, 1);
    EXPECT_EQ(current(), menu.get());
    EXPECT_EQ(reportsOf(kScrollSound), 1) << reports();
    EXPECT_EQ(allReports(), 1) << reports();
  }
}

TEST_F(MissingAssetTest, FreePlayStaysWhenAChartIsMissingOrDamaged) {
  // The pack's free-play list starts with Wobbet; its normal chart is the
  // one the menu opens first.
  const std::string chart = "assets/data/wobbet/wobbet.json";
  for (const char* bytes : {static_cast<const char*>(nullptr), "{\"song\": {\"notes\": ["}) {
    SCOPED_TRACE(bytes ? "damaged" : "removed");
    breakFile(bytes ? "damaged" : "removed", chart, bytes);
    auto menu = rt::make<FreeplayState>();
    startOnPack(menu);
    ASSERT_EQ(menu->curSelected, 0);
    for (int i = 0; i < 3; ++i) {
      tap(BkKey::ENTER);
      step(30);
    }
    EXPECT_EQ(PlayLaunch::current.song, nullptr);
    EXPECT_EQ(current(), menu.get());
    tap(BkKey::DOWN);
    EXPECT_EQ(menu->curSelected, 1) << "the menu still answers";
    EXPECT_EQ(reportsOf(chart), 1) << reports();
    EXPECT_EQ(allReports(), 1) << reports();
  }
}

}  // namespace
}  // namespace beatwick::test
