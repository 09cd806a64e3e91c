/*
 * Checks the path helpers on plain strings, without touching the disk. Cleaning a path either
 * yields a relative path with forward slashes or refuses it with nullopt, while the other helpers
 * only cut or join the text.
 */
#include "host/AssetPath.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(AssetPathTest, ConfinedKeepsPathsInsideTheirFolder) {
  struct Case {
    const char* path;
    std::optional<std::string> expected;
  };
  // A ".." may cancel a folder already entered, so "a/b/../../c" becomes "c", but "a/../../b"
  // steps above the start and is refused. Paths that come out empty, like "a/..", are refused too.
  const Case cases[] = {
      {"assets/shared/images/x.png", "assets/shared/images/x.png"},
      {"a/./b//c/../d", "a/b/d"},
      {"a\\b\\c.txt", "a/b/c.txt"},
      {"a/b/../../c", "c"},
      {"./a", "a"},
      {"..", std::nullopt},
      {"a/../..", std::nullopt},
      {"a/../../b", std::nullopt},
      {"../assets/x", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"\\server\\share", std::nullopt},
      {"C:/Windows", std::nullopt},
      {"c:x", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"a/..", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(host::AssetPath::confined(c.path), c.expected) << '"' << c.path << '"';
}

TEST(AssetPathTest, FolderBaseNameAndJoin) {
  EXPECT_EQ(host::AssetPath::folderOf("./manifest/songs.json"), "./manifest/");
  EXPECT_EQ(host::AssetPath::folderOf("songs"), "");
  EXPECT_EQ(host::AssetPath::baseNameOf("data/manifest/week1.json"), "week1");
  EXPECT_EQ(host::AssetPath::baseNameOf("songs"), "songs");
  // A slash is added only where the first part is not empty and lacks one.
  EXPECT_EQ(host::AssetPath::join("root", "a"), "root/a");
  EXPECT_EQ(host::AssetPath::join("root/", "a"), "root/a");
  EXPECT_EQ(host::AssetPath::join("", "a"), "a");
}

}  // namespace
