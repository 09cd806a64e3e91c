// The mod loader on a scratch pack with a scratch "mods" folder: a picture, a
// chart and a text list of a mod replace the pack's files of the same path
// for the game's readers; a replacement that would leave its mod folder,
// replaces nothing or cannot be read as what it replaces is refused, reported
// once, and the pack's file is read instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "host/AssetReplacements.h"
#include "host/Image.h"
#include "runtime/TraceFunction.h"
#include "source/shell/ModLoader.h"
#include "source/song/Song.h"
#include "tests/source/SourceTestSupport.h"
#include "tools/assetpack/PngWriter.h"

namespace beatwick::test {
namespace {

namespace fs = std::filesystem;

// Runs the mod loader against real files in a scratch folder and looks at the outcome through the
// readers the game uses. SetUp writes a small picture, chart and list as the pack and registers
// them as the default library; a test then adds files under "mods" and calls ModLoader::init,
// whose result is the number of pack files replaced. Which file won shows in the picture's width,
// the song's name or the list's text. Trace messages are collected on the side, so a refusal can
// be checked for its wording and for being reported once.
constexpr const char* kPicture = "assets/images/logoBumpin.png";
constexpr const char* kChart = "assets/data/wobbet/wobbet.json";
constexpr const char* kList = "assets/data/freeplaySonglist.txt";

// The width is the mark that tells pictures apart: 8 is the pack's, and the tests give other
// widths to the mods' files.
std::string pngOfWidth(int width) {
  auto bitmap = rt::make<display::BitmapData>(width, 4, true, 0xFF336699u);
  auto bytes = assetpack::encodePng(*bitmap);
  return std::string(bytes.begin(), bytes.end());
}

// A small chart that the song reader accepts. The song name is the mark that tells the pack's
// chart from a mod's; it is pasted in unescaped, so it must not hold quotes or backslashes.
std::string chartNamed(const std::string& song) {
  return R"({"song":{"song":")" + song + R"(","notes":[],"bpm":100,"speed":1.5,"player1":"zov","player2":"tolp"}})";
}

class ModLoaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The loader's state is static and outlives a test, so it is cleared here and again in
    // TearDown.
    ModLoader::reset();
    pack.write(kPicture, pngOfWidth(8));
    pack.write(kChart, chartNamed("Wobbet"));
    pack.write(kList, "Wobbet:zov:0\n");
    registerTestLibrary("default",
                        {{kPicture, host::AssetType::IMAGE}, {kChart, host::AssetType::TEXT},
                         {kList, host::AssetType::TEXT}},
                        pack.path().string());
    // The function captures this fixture, so TearDown has to unset it before the fixture is
    // destroyed.
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) {
      traces.emplace_back(message);
    });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    ModLoader::reset();
    GameTest::TearDown();
  }

  void mod(const std::string& relative, const std::string& content) const {
    pack.write("mods/introMod/" + relative, content);
  }
  // Counts lines, not occurrences: a message that names the text twice still counts as one report.
  int reportsAbout(const std::string& text) const {
    int count = 0;
    for (const std::string& line : traces) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  static int pictureWidth() { return host::Assets::getImage(kPicture)->width(); }

  ScratchDir pack;
  std::vector<std::string> traces;
};

TEST_F(ModLoaderTest, APictureAChartAndAListOfTheModReplaceThePacksFiles) {
  mod(kPicture, pngOfWidth(20));
  mod(kChart, chartNamed("Modded"));
  mod(kList, "Modded:zov:0\n");
  EXPECT_EQ(ModLoader::init("mods", {"introMod"}), 3);
  EXPECT_EQ(pictureWidth(), 20);
  EXPECT_EQ(host::Assets::getText(kList), "Modded:zov:0\n");
  auto song = Song::loadFromJson("wobbet", "wobbet");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->song, "Modded");
  EXPECT_EQ(reportsAbout("Mod file"), 0) << "nothing to report";

  // A folder not on the list replaces nothing; an empty list takes the mods away.
  EXPECT_EQ(ModLoader::init("mods", {"otherMod"}), 0);
  EXPECT_EQ(pictureWidth(), 8);
  EXPECT_EQ(host::Assets::getText(kList), "Wobbet:zov:0\n");
}

TEST_F(ModLoaderTest, TheReplacementOfAPackFileIsNamedAsFoundFromTheGamesFolder) {
  mod(kList, "Modded:zov:0\n");
  ASSERT_EQ(ModLoader::init("mods", {"introMod"}), 1);
  // The lookup goes by the path under which the pack's file is opened, not by its asset id, so the
  // path is asked from Assets first.
  const std::string packFile = host::Assets::getPath(kList);
  const std::string shown = ModLoader::replacementShown(packFile);
  EXPECT_TRUE(shown.ends_with(std::string("mods/introMod/") + kList)) << shown;
  EXPECT_EQ(shown.find("/manifest/.."), std::string::npos) << shown;
  EXPECT_EQ(ModLoader::replacementShown(host::Assets::getPath(kChart)), "") << "a file no mod replaces";
  EXPECT_EQ(ModLoader::replacementShown(pack.path().string() + "/no/such/file"), "");
  ModLoader::init("mods", {});
  EXPECT_EQ(ModLoader::replacementShown(packFile), "") << "the mods were taken away";
}

TEST_F(ModLoaderTest, AMalformedReplacementIsReportedOnceAndThePacksFileIsRead) {
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
  };
  // The picture starts with a true PNG signature, so looking at the first bytes is not enough to
  // refuse it. The last list is built with its length of 8, because a plain literal would end at
  // the NUL and leave only "Wob".
  const std::vector<Case> cases = {
      {"picture that is not a PNG", kPicture, "\x89PNG\r\n\x1a\n not a picture"},
      {"chart that is not JSON", kChart, R"({"song": {"notes": [)"},
      {"list that is not UTF-8", kList, std::string("Wob\xff\xfe\n")},
      {"list with a NUL byte", kList, std::string("Wob\0bet\n", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases use the same list file. Without the reset, a report remembered from the first
    // could keep the second from being reported.
    ModLoader::reset();
    traces.clear();
    fs::remove_all(pack.path() / "mods");
    mod(c.file, c.bytes);
    // Three calls stand for entering the title three times. Each has to refuse the file again,
    // though only one report may come of them.
    for (int entry = 0; entry < 3; ++entry) EXPECT_EQ(ModLoader::init("mods", {"introMod"}), 0);
    EXPECT_EQ(reportsAbout("Mod file"), 1) << "reported once however often the title is entered";
    EXPECT_EQ(reportsAbout(c.file), 1);
    EXPECT_EQ(pictureWidth(), 8);
    EXPECT_EQ(host::Assets::getText(kList), "Wobbet:zov:0\n");
    EXPECT_EQ(Song::loadFromJson("wobbet", "wobbet")->song, "Wobbet");
  }
}

// The message of a picture that does not decode names the mod's file, the
// one to mend, and not the pack's file that stays in use.
TEST_F(ModLoaderTest, ABrokenPicturesMessageNamesTheModsFile) {
  mod(kPicture, "\x89PNG\r\n\x1a\n not a picture");
  EXPECT_EQ(ModLoader::init("mods", {"introMod"}), 0);
  const std::string modFile = (pack.path() / "mods/introMod" / kPicture).generic_string();
  const std::string packFile = (pack.path() / kPicture).generic_string();
  ASSERT_EQ(reportsAbout("Mod file"), 1);
  for (const std::string& line : traces) {
    if (line.find("Mod file") == std::string::npos) continue;
    EXPECT_NE(line.find("Cannot decode image " + modFile), std::string::npos) << line;
    // The pack's path is not part of the mod's path, since "mods/introMod" sits between the
    // scratch folder and the asset path, so a match here could not come from the mod's own name.
    EXPECT_EQ(line.find(packFile), std::string::npos) << line;
  }
  EXPECT_EQ(pictureWidth(), 8);
}

TEST_F(ModLoaderTest, AModNeverReachesOutsideItsFolder) {
  ScratchDir outside;
  outside.write("secret.png", pngOfWidth(30));
  outside.write("images/logoBumpin.png", pngOfWidth(40));
  // A link to a file outside, a linked folder leading outside, and a file
  // the pack does not have.
  fs::create_directories(pack.path() / "mods/introMod/assets/images");
  // The target is a valid picture of width 30, so its location is the only ground for refusing it.
  fs::create_symlink(outside.path() / "secret.png", pack.path() / "mods/introMod" / kPicture);
  fs::create_directories(pack.path() / "mods/linkedMod");
  // Below this link, assets/images/logoBumpin.png leads to the outside picture of width 40. The
  // file itself is an ordinary one; it is a folder on the way that leaves the mod.
  fs::create_directory_symlink(outside.path(), pack.path() / "mods/linkedMod/assets");
  fs::create_directory_symlink(outside.path(), pack.path() / "mods/outsideMod");
  mod("assets/images/extra.png", pngOfWidth(50));

  // Besides the linked folders, the list holds names that climb out, an absolute path and an empty
  // name. The report check below does not cover "/tmp" and the empty name; for those the test
  // shows only that nothing was replaced.
  const std::vector<std::string> folders = {"introMod", "linkedMod", "outsideMod", "..", "/tmp", "introMod/../..", ""};
  EXPECT_EQ(ModLoader::init("mods", folders), 0);
  EXPECT_EQ(pictureWidth(), 8);
  EXPECT_EQ(host::AssetReplacements::size(), 0u);
  for (const char* expected : {"introMod/assets/images/logoBumpin.png", "linkedMod/assets", "mods/outsideMod",
                               "mods/..", "extra.png", "introMod/../.."}) {
    EXPECT_EQ(reportsAbout(expected), 1) << expected;
  }
}

TEST_F(ModLoaderTest, ALaterFolderWinsAndAFolderThatIsMissingIsSkippedQuietly) {
  pack.write("mods/first/" + std::string(kPicture), pngOfWidth(11));
  pack.write("mods/second/" + std::string(kPicture), pngOfWidth(12));
  // The result is 1 although two mods supply the picture, because both replace the same pack file.
  EXPECT_EQ(ModLoader::init("mods", {"first", "absent", "second"}), 1);
  EXPECT_EQ(pictureWidth(), 12);
  EXPECT_EQ(reportsAbout("Mod file"), 0);
}

}  // namespace
}  // namespace beatwick::test
