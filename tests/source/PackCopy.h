#pragma once
// A scratch copy of the generated pack whose files a test may remove or
// damage one at a time, and register in place of the pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"

namespace beatwick::test {

// The pack's folder mirrored by hard links where the file system allows
// (copies elsewhere), so single files can be removed or replaced. Symbolic links would not do: the
// libraries refuse files that lead outside their folder.
class PackCopy {
 public:
  PackCopy(const std::filesystem::path& into, const std::filesystem::path& pack) : root_(into / "pack") {
    const std::filesystem::path source = std::filesystem::absolute(pack);
    std::filesystem::create_directories(root_);
    std::filesystem::copy(source / "manifest", root_ / "manifest", std::filesystem::copy_options::recursive);
    for (const char* tree : {"assets", "brindlekit"}) linkTree(source / tree, root_ / tree);
  }
  void remove(const std::string& relative) { EXPECT_TRUE(std::filesystem::remove(root_ / relative)) << relative; }
  // Replaces the link by a file of its own, so the pack itself is never written.
  void damage(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::remove(file);
    ASSERT_FALSE(std::filesystem::exists(file)) << relative;
    std::ofstream(file, std::ios::binary) << bytes;
  }
  // Mirrors the folders and links (or copies) every file.
  static void linkTree(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
      const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
      if (entry.is_directory()) {
        std::filesystem::create_directories(target);
      } else {
        std::error_code error;
        std::filesystem::create_hard_link(entry.path(), target, error);
        if (error) std::filesystem::copy_file(entry.path(), target);
      }
    }
  }
  // Registers the libraries from the copy; returns the errors, empty when all loaded.
  std::string registerLibraries(const std::vector<std::string>& names = {"default", "shared", "songs"}) const {
    std::string errors;
    for (const std::string& name : names) {
      try {
        auto manifest = host::AssetManifest::loadFromFile((root_ / "manifest" / (name + ".json")).string());
        host::Assets::registerLibrary(name, host::AssetLibrary::fromManifest(manifest));
      } catch (const std::exception& e) {
        errors += name + ": " + e.what() + "\n";
      }
    }
    return errors;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace beatwick::test
