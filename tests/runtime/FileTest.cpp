/*
 * Checks the file helpers against a real folder on disk, and the joining of relative data paths
 * onto a root. The fixture hands each file test an empty folder and deletes it afterwards, so a
 * test can compare the whole listing with the files it made itself. The path cases work on strings
 * alone and need no fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/SafePath.h"

namespace {

namespace fs = std::filesystem;

class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folder. Ids get
    // reused, so whatever a crashed run left under this name is removed first.
    root = fs::temp_directory_path() / ("runtime-file-test-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }

  std::string path(const std::string& name) const { return (root / name).string(); }

  fs::path root;
};

TEST_F(FileTest, SaveReadListAndExist) {
  // The explicit length carries the NUL and the x after it; without it the string would end after
  // the two braces.
  rt::File::saveContent(path("b.json"), std::string("{}\0x", 4));
  rt::File::saveContent(path("a.txt"), "");
  rt::File::createDirectory(path("sub/deeper"));
  EXPECT_EQ(rt::File::getContent(path("b.json")), std::string("{}\0x", 4));
  EXPECT_EQ(rt::File::getContent(path("a.txt")), "");
  EXPECT_TRUE(rt::File::exists(path("a.txt")));
  EXPECT_FALSE(rt::File::exists(path("c.txt")));
  EXPECT_TRUE(rt::File::isDirectory(path("sub")));
  EXPECT_FALSE(rt::File::isDirectory(path("a.txt")));
  // Names come back sorted, files and folders together, and only from the top level: b.json was
  // saved before a.txt, and "deeper" is not listed.
  EXPECT_EQ(rt::File::readDirectory(root.string()), (std::vector<std::string>{"a.txt", "b.json", "sub"}));

  EXPECT_THROW(rt::File::getContent(path("c.txt")), rt::Error);
  EXPECT_THROW(rt::File::getContent(path("sub")), rt::Error);
  EXPECT_THROW(rt::File::readDirectory(path("c")), rt::Error);
  // Saving does not create a missing parent folder.
  EXPECT_THROW(rt::File::saveContent(path("missing/x.txt"), "x"), rt::Error);
}

TEST_F(FileTest, FailureMidWriteLeavesThePreviousFileIntact) {
  const std::string target = path("save.json");
  rt::File::saveContent(target, "previous content");
  std::string big(10000, 'n');

  int chunks = 0;
  // Called with the running total after a chunk is written; what it throws must stop the save and
  // reach the caller unchanged.
  auto failAfterFirstChunk = [&](size_t written) {
    ++chunks;
    EXPECT_EQ(written, 4096u);
    throw std::runtime_error("disk unplugged");
  };
  EXPECT_THROW(rt::File::saveContent(target, big, failAfterFirstChunk, 4096), std::runtime_error);
  EXPECT_EQ(chunks, 1);
  EXPECT_EQ(rt::File::getContent(target), "previous content");
  // No temporary file is left behind.
  EXPECT_EQ(rt::File::readDirectory(root.string()), std::vector<std::string>{"save.json"});

  std::vector<size_t> progress;
  rt::File::saveContent(target, big, [&](size_t written) { progress.push_back(written); }, 4096);
  // Totals, not chunk sizes: the last chunk holds only 10000 - 8192 = 1808 bytes.
  EXPECT_EQ(progress, (std::vector<size_t>{4096, 8192, 10000}));
  EXPECT_EQ(rt::File::getContent(target), big);
}

TEST_F(FileTest, ReplacingKeepsPermissions) {
  const std::string target = path("script.sh");
  rt::File::saveContent(target, "old");
  // The owner's execute bit is one a newly created file would not normally have, so losing the old
  // mode would show.
  fs::permissions(target, fs::perms::owner_all | fs::perms::group_read);
  rt::File::saveContent(target, "new");
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_all | fs::perms::group_read);
}

TEST(SafePath, KeepsDataPathsInsideTheRoot) {
  struct Case { const char* relative; const char* joined; };  // null: refused
  // Backslashes count as separators, and empty or "." segments drop out, so "./a//b/./c" becomes
  // a/b/c. Any ".." segment is refused, even in "a\..\b", which would stay inside the root. A
  // colon is refused after a single leading letter, as in a drive name, but allowed in
  // "song:remix.json". Paths that name only the root itself are refused too.
  const Case cases[] = {
      {"wobbet/wobbet.json", "assets/data/wobbet/wobbet.json"},
      {"./a//b/./c", "assets/data/a/b/c"},
      {"a\\b", "assets/data/a/b"},
      {"song:remix.json", "assets/data/song:remix.json"},
      {"..hidden", "assets/data/..hidden"},
      {"..", nullptr},
      {"a/../../etc/passwd", nullptr},
      {"a\\..\\b", nullptr},
      {"/etc/passwd", nullptr},
      {"\\server\\share", nullptr},
      {"C:\\x", nullptr},
      {"c:x", nullptr},
      {"", nullptr},
      {".", nullptr},
      {"./", nullptr},
  };
  for (const Case& c : cases) {
    if (c.joined) {
      EXPECT_EQ(rt::SafePath::join("assets/data", c.relative), c.joined) << c.relative;
      EXPECT_EQ(rt::SafePath::join("assets/data/", c.relative), c.joined) << c.relative;
    } else {
      EXPECT_FALSE(rt::SafePath::isSafe(c.relative)) << c.relative;
      EXPECT_THROW(rt::SafePath::join("assets/data", c.relative), rt::Error) << c.relative;
    }
  }
  // The length of 4 keeps the bytes after the NUL in the view; a C string call would see just "a".
  EXPECT_FALSE(rt::SafePath::isSafe(std::string_view("a\0/b", 4)));
}

}  // namespace
