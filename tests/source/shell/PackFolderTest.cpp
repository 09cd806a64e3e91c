// Where the game looks for its asset pack: the folder of its own program,
// and what it says when the pack there is missing or cannot be read.
#include "source/shell/PackFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/TempDir.h"
#include "runtime/UserError.h"

namespace beatwick::test {
namespace {

// Checks the folder reported for the running program against the link Linux keeps in /proc, then
// feeds PackFolder::require several folders. The marker it looks for is manifest/default.json; a
// folder without it and a marker that cannot be read give different messages.
TEST(PackFolder, IsTheFolderOfTheRunningProgram) {
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(PackFolder::executableFolder(), self.parent_path().string());
}

TEST(PackFolder, AFolderWithoutAReadablePackIsRefusedWithASentenceThatSaysWhy) {
  hosttest::TempDir root;
  root.write("packed/manifest/default.json", "{}");
  // A folder under the marker's name: the path exists, so this is the "cannot be read" case and
  // not the "missing" one.
  std::filesystem::create_directories(root.path() / "marker-is-a-folder/manifest/default.json");
  root.write("other/manifest/songs.json", "{}");
  const struct {
    const char* folder;
    const char* says;  // nullptr: accepted
  } cases[] = {
      {"packed", nullptr},
      {"other", "The game's asset pack is missing: there is no manifest/default.json in "},
      {"not-there", "The game's asset pack is missing: there is no manifest/default.json in "},
      {"marker-is-a-folder", "The game's asset pack cannot be read: "},
  };
  for (const auto& c : cases) {
    const std::string folder = (root.path() / c.folder).string();
    try {
      PackFolder::require(folder);
      // Reached only when require did not throw, so it fails for a case that expects a message.
      EXPECT_EQ(c.says, nullptr) << c.folder << " was accepted";
    } catch (const rt::UserError& error) {
      ASSERT_NE(c.says, nullptr) << c.folder << ": " << error.message();
      // rfind from position 0 can match only at the start, so this tests the beginning of the
      // message.
      EXPECT_EQ(error.message().rfind(c.says, 0), 0u) << error.message();
      EXPECT_NE(error.message().find(folder), std::string::npos) << error.message();
      EXPECT_EQ(error.message().back(), '.') << error.message();
    }
  }
}

}  // namespace
}  // namespace beatwick::test
