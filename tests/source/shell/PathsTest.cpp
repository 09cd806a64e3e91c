// The asset path rules: level library first, then "shared", then the preload
// folder, by asset type; explicit libraries; song folders; and names from
// data that would leave their folder.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/Error.h"
#include "source/shell/Paths.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using host::AssetType;

// Checks the strings Paths builds from a key, an asset type and an optional library. A lookup
// without a library tries the current level's library, then "shared", and falls back to a plain
// assets path without testing that the file exists; a named library skips the search. The level is
// static state, set directly or through setCurrentLevel. Names that could climb out of their
// folder end in an rt::Error instead of a path.
class PathsTest : public GameTest {};

TEST_F(PathsTest, ResolvesByLevelThenSharedThenPreloadCheckingTheType) {
  // The picture "tolp" is in both libraries, so the result shows the order: week3 answers for its
  // own level, and "shared" answers for week0, which has no library.
  registerTestLibrary("week3", {{"assets/week3/images/tolp.png", AssetType::IMAGE}});
  registerTestLibrary("shared", {{"assets/shared/images/stageback.png", AssetType::IMAGE},
                                 {"assets/shared/images/tolp.png", AssetType::IMAGE},
                                 {"assets/shared/images/notes.png", AssetType::TEXT}});
  struct Case {
    std::optional<std::string> level;
    std::string key;
    std::string expected;
  } cases[] = {
      {std::nullopt, "tolp", "assets/images/tolp.png"},
      {"week3", "tolp", "week3:assets/week3/images/tolp.png"},
      {"week3", "stageback", "shared:assets/shared/images/stageback.png"},
      {"week3", "missing", "assets/images/missing.png"},
      // A text asset of the same path does not answer an image lookup.
      {"week3", "notes", "assets/images/notes.png"},
      // A level whose library is not registered falls through to "shared".
      {"week0", "tolp", "shared:assets/shared/images/tolp.png"},
  };
  for (const Case& c : cases) {
    Paths::currentLevel = c.level;
    EXPECT_EQ(Paths::image(c.key), c.expected) << c.level.value_or("no level") << " " << c.key;
  }
}

TEST_F(PathsTest, BuildersAndExplicitLibraries) {
  // The level is stored in lower case, the form in which library names are registered here.
  Paths::setCurrentLevel("WEEK3");
  EXPECT_EQ(Paths::currentLevel, "week3");
  EXPECT_EQ(Paths::sound("confirmMenu"), "assets/sounds/confirmMenu.ogg");
  EXPECT_EQ(Paths::music("freakyMenu"), "assets/music/freakyMenu.ogg");
  EXPECT_EQ(Paths::txt("freeplaySonglist"), "assets/data/freeplaySonglist.txt");
  EXPECT_EQ(Paths::json("wobbet/wobbet"), "assets/data/wobbet/wobbet.json");
  EXPECT_EQ(Paths::lua("wobbet/modchart"), "assets/data/wobbet/modchart.lua");
  EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr.ttf");
  // An explicit library is taken without checking that the asset exists.
  EXPECT_EQ(Paths::image("stagefront", "shared"), "shared:assets/shared/images/stagefront.png");
  // "preload" and "default" both name the plain assets folder, so the result carries no library
  // prefix.
  EXPECT_EQ(Paths::image("stagefront", "preload"), "assets/images/stagefront.png");
  EXPECT_EQ(Paths::image("stagefront", "default"), "assets/images/stagefront.png");
  EXPECT_EQ(Paths::file("images/x.xml", AssetType::TEXT, "week6"), "week6:assets/week6/images/x.xml");
}

TEST_F(PathsTest, SongAudioUsesTheLowerCaseHyphenatedFolderOfTheSongsLibrary) {
  EXPECT_EQ(Paths::inst("Tolp Battle"), "songs:assets/songs/tolp-battle/Inst.ogg");
  EXPECT_EQ(Paths::voices("Tolp Battle"), "songs:assets/songs/tolp-battle/Voices.ogg");
  EXPECT_EQ(Paths::inst("wobbet"), "songs:assets/songs/wobbet/Inst.ogg");
}

TEST_F(PathsTest, SoundRandomPicksWithinTheRangeBothEndsIncluded) {
  std::set<std::string> seen;
  // With an even pick from three, the chance that 200 draws miss one of them is negligible, so the
  // comparison can demand the full set.
  for (int i = 0; i < 200; ++i) seen.insert(Paths::soundRandom("missnote", 1, 3));
  EXPECT_EQ(seen, (std::set<std::string>{"assets/sounds/missnote1.ogg", "assets/sounds/missnote2.ogg",
                                         "assets/sounds/missnote3.ogg"}));
}

TEST_F(PathsTest, NamesThatCouldLeaveTheirFolderAreRefused) {
  // The length is given because the string would otherwise end at the NUL and be the harmless "a".
  const std::string nul("a\0b", 3);
  // A song name has to be a single folder name, so even "a/b", which would stay inside, is
  // refused, as are the backslash, a drive prefix and the empty name.
  for (const std::string& song : {std::string("../escape"), std::string(".."), std::string("a/b"), std::string("a\\b"),
                                  std::string("/abs"), std::string("C:x"), nul, std::string("")}) {
    EXPECT_THROW(Paths::inst(song), rt::Error) << song;
    EXPECT_THROW(Paths::songFolder(song), rt::Error) << song;
  }
  // Keys may contain slashes, so what counts is where they lead: "x/../../y" goes down one folder
  // and up two, which ends outside.
  for (const std::string& key : {std::string("../../etc/passwd"), std::string("a\\..\\b"),
                                 std::string("x/../../y"), nul}) {
    EXPECT_THROW(Paths::image(key), rt::Error) << key;
    EXPECT_THROW(Paths::getPreloadPath(key), rt::Error) << key;
  }
  EXPECT_THROW(Paths::getPreloadPath("/etc/passwd"), rt::Error);
  EXPECT_THROW(Paths::font("../../x.ttf"), rt::Error);
  // The library name becomes part of the path as well, so it is checked like the key.
  EXPECT_THROW(Paths::image("x", std::string("../week1")), rt::Error);
  EXPECT_THROW(Paths::setCurrentLevel("week1/../../x"), rt::Error);
  // Sub-folders that stay inside are fine.
  EXPECT_EQ(Paths::getPreloadPath("videos/varno/varno.webm"), "assets/videos/varno/varno.webm");
}

}  // namespace
}  // namespace beatwick::test
