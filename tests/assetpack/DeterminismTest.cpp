// The generator gives the same bytes every run, whatever the number of
// threads: a sample of every kind is built twice into fresh folders and
// compared file by file, and with the pack the build wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "PackFixture.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/JobRunner.h"
#include "tools/assetpack/PackOutput.h"

namespace assetpack_test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::map<std::string, std::string> filesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), root).generic_string()] = readFile(e.path());
  }
  return files;
}

TEST(DeterminismTest, TwoRunsWriteIdenticalFiles) {
  const std::vector<assetpack::PackJob> jobs = assetpack::allJobs();
  // One or more jobs of each kind: a character, the note sheet, letters,
  // a song's audio and chart, a sound, the data files and the manifests.
  const std::vector<std::string> picks = {"characters/ZOVREL", "NOTE_assets", ":alphabet", "songs/wobbet/",
                                          "charts:wobbet", "sounds/confirmMenu", "freeplaySonglist", "manifests"};
  std::vector<const assetpack::PackJob*> chosen;
  for (const auto& job : jobs) {
    for (const std::string& pick : picks) {
      if (job.name.find(pick) != std::string::npos) {
        chosen.push_back(&job);
        break;
      }
    }
  }
  ASSERT_GE(chosen.size(), picks.size());

  const fs::path base = fs::temp_directory_path() / ("assetpack-determinism-" + std::to_string(::getpid()));
  fs::remove_all(base);
  assetpack::PackOutput first((base / "a").string());
  assetpack::PackOutput second((base / "b").string());
  assetpack::runJobs(chosen, first, 1);
  assetpack::runJobs(chosen, second, 4);
  auto a = filesUnder(base / "a");
  auto b = filesUnder(base / "b");
  EXPECT_GT(a.size(), 12u);
  ASSERT_EQ(a.size(), b.size());
  for (const auto& [path, bytes] : a) {
    ASSERT_TRUE(b.count(path)) << path;
    EXPECT_TRUE(bytes == b[path]) << path << " differs between runs";
    // The build's own run used every core in another process.
    const std::string built = readFile(fs::path(packFolder()) / path);
    EXPECT_TRUE(bytes == built) << path << " differs from the built pack";
  }
  // A second run into the same folder rewrites nothing.
  assetpack::PackOutput again((base / "a").string());
  assetpack::runJobs(chosen, again, 4);
  EXPECT_EQ(again.written(), 0);
  EXPECT_EQ(again.unchanged(), static_cast<int>(a.size()));
  fs::remove_all(base);
}

}  // namespace
}  // namespace assetpack_test
