// A file that is there but may not be read is reported as unreadable
// (permission denied), never as missing, by the file helpers, the manifest
// reader and the asset libraries. Permissions are checked in a child process
// that runs as an unprivileged user: a superuser may read anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "runtime/Error.h"
#include "runtime/File.h"

namespace {

constexpr uid_t kNobody = 65534;

// The message an operation throws, or "" when it throws nothing.
std::string errorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const rt::Error& error) {
    return error.message();
  }
  return "";
}

struct Expectation {
  std::string what;
  std::string actual;
  std::string contains;  // "" means: nothing at all
  std::string notContains = "";
};

// Runs in the child: drops to an unprivileged user, checks every row, prints
// the ones that fail and exits with their count.
[[noreturn]] void checkAsUnprivilegedUser(const std::function<std::vector<Expectation>()>& rows) {
  if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
    std::fprintf(stderr, "cannot drop to an unprivileged user\n");
    _exit(100);
  }
  int failures = 0;
  for (const Expectation& row : rows()) {
    const bool holds = row.contains.empty() ? row.actual.empty() : row.actual.find(row.contains) != std::string::npos;
    const bool clean = row.notContains.empty() || row.actual.find(row.notContains) == std::string::npos;
    if (holds && clean) continue;
    ++failures;
    std::fprintf(stderr, "%s: got \"%s\", wanted \"%s\"%s%s\n", row.what.c_str(), row.actual.c_str(),
                 row.contains.c_str(), row.notContains.empty() ? "" : " without ", row.notContains.c_str());
  }
  std::fflush(stderr);
  _exit(failures);
}

class UnreadableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir.write("manifest/locked.json", R"({"name":"locked","assets":[]})");
    dir.write("manifest/week1.json", R"({"name":"week1","rootPath":"../","assets":[
      {"id":"assets/open.txt","type":"TEXT"},{"id":"assets/locked.txt","type":"TEXT"},
      {"id":"assets/shut/inside.txt","type":"TEXT"},{"id":"assets/gone.txt","type":"TEXT"}]})");
    dir.write("assets/open.txt", "open");
    dir.write("assets/locked.txt", "locked");
    dir.write("assets/shut/inside.txt", "inside");
    // Everyone may walk to the files; the locked ones let nobody in.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    chmod(dir.file("manifest/locked.json").c_str(), 0);
    chmod(dir.file("assets/locked.txt").c_str(), 0);
    chmod(dir.file("assets/shut").c_str(), 0);
  }
  void TearDown() override { chmod(dir.file("assets/shut").c_str(), 0755); }

  hosttest::TempDir dir;
};

TEST_F(UnreadableFileTest, FilesThatAreThereButLockedAreReportedAsUnreadable) {
  const std::string locked = dir.file("assets/locked.txt");
  const std::string missing = dir.file("assets/gone.txt");
  const std::string folder = dir.file("assets");
  auto rows = [&]() -> std::vector<Expectation> {
    auto library = host::AssetLibrary::fromManifest(host::AssetManifest::loadFromFile(dir.file("manifest/week1.json")));
    return {
        {"reason, readable", rt::File::unreadableReason(dir.file("assets/open.txt")), ""},
        {"reason, locked", rt::File::unreadableReason(locked), locked + " cannot be read (permission denied)"},
        {"reason, missing", rt::File::unreadableReason(missing), "there is no file " + missing},
        {"reason, folder", rt::File::unreadableReason(folder), folder + " is a folder, not a file"},
        {"content, locked", errorOf([&] { rt::File::getContent(locked); }), "(permission denied)"},
        {"content, missing", errorOf([&] { rt::File::getContent(missing); }), "(there is no such file)"},
        {"manifest, locked", errorOf([&] { host::AssetManifest::loadFromFile(dir.file("manifest/locked.json")); }),
         "Cannot read the manifest for asset library \"locked\"", "There is no manifest"},
        {"manifest, locked, why", errorOf([&] { host::AssetManifest::loadFromFile(dir.file("manifest/locked.json")); }),
         "(permission denied)"},
        {"manifest, missing", errorOf([&] { host::AssetManifest::loadFromFile(dir.file("manifest/gone.json")); }),
         "There is no manifest for asset library \"gone\""},
        {"asset, readable", errorOf([&] { library->getText("assets/open.txt"); }), ""},
        {"asset, locked", errorOf([&] { library->getText("assets/locked.txt"); }), "(permission denied)", "there is no"},
        {"asset, in a locked folder", errorOf([&] { library->getText("assets/shut/inside.txt"); }),
         "(permission denied)", "there is no"},
        {"asset, missing", errorOf([&] { library->getText("assets/gone.txt"); }), "there is no file"},
    };
  };
  EXPECT_EXIT(checkAsUnprivilegedUser(rows), ::testing::ExitedWithCode(0), "");
}

}  // namespace
