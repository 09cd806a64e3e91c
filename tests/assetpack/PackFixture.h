#pragma once
// The generated pack as the game sees it: the eleven libraries read through
// their manifests from the folder beside the game's executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"

namespace assetpack_test {

inline std::string packFolder() {
  const char* build = std::getenv("BEATWICK_BUILD_DIR");
  return std::string(build ? build : ".") + "/bin";
}

inline const std::vector<std::string>& libraryNames() {
  static const std::vector<std::string> names = {"default", "songs", "shared", "wobbet", "week1", "week2",
                                                 "week3",   "week4", "week5",  "week6",  "pello"};
  return names;
}

// Every library, loaded once for the whole test program.
class Pack {
 public:
  static Pack& get() {
    static Pack pack;
    return pack;
  }
  host::AssetLibrary* library(const std::string& name) {
    auto it = libraries_.find(name);
    return it == libraries_.end() ? nullptr : it->second.get();
  }
  const std::string& error() const { return error_; }

 private:
  Pack() {
    for (const std::string& name : libraryNames()) {
      try {
        auto manifest = host::AssetManifest::loadFromFile(packFolder() + "/manifest/" + name + ".json");
        libraries_[name] = host::AssetLibrary::fromManifest(manifest);
      } catch (const std::exception& e) {
        error_ += std::string(e.what()) + "\n";
      }
    }
  }
  std::map<std::string, rt::Ref<host::AssetLibrary>> libraries_;
  std::string error_;
};

class PackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Pack::get().error(), "") << "the pack's manifests must all load (is the pack built?)";
  }
  host::AssetLibrary& lib(const std::string& name) { return *Pack::get().library(name); }
};

}  // namespace assetpack_test
