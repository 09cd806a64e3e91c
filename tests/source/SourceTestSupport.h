#pragma once
// Shared set-up for the game's unit tests: a fresh engine registry with its
// save in a scratch store, no registered asset libraries, and helpers that
// register small libraries straight from a list of assets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkAssets.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/TempDir.h"
#include "host/LocalStore.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"

namespace beatwick::test {

// A scratch folder for one test, removed with everything in it afterwards.
using ScratchDir = hosttest::TempDir;

struct TestAsset {
  std::string id;
  host::AssetType type;
};

// Registers a library listing the assets; their files are read below `root`
// (only needed by tests that read the contents).
inline rt::Ref<host::AssetLibrary> registerTestLibrary(const std::string& library, const std::vector<TestAsset>& assets,
                                                       const std::string& root = "") {
  auto manifest = rt::make<host::AssetManifest>();
  manifest->name = library;
  manifest->rootPath = root.empty() || root.back() == '/' ? root : root + "/";
  for (const TestAsset& asset : assets) manifest->assets.push_back({asset.id, asset.id, asset.type, false});
  auto registered = host::AssetLibrary::fromManifest(manifest);
  host::Assets::registerLibrary(library, registered);
  return registered;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::LocalStore::setRoot(store.path().string());
    brindlekit::BkG::initStatics();
    Conductor::initStatics();  // the music clock is static: each test starts it afresh
    brindlekit::BkAssets::clearProblemReports();
    host::Assets::reset();
    Paths::currentLevel.reset();
  }
  void TearDown() override {
    Paths::currentLevel.reset();
    Conductor::initStatics();
    host::Assets::reset();
    brindlekit::BkG::shutdown();
    brindlekit::BkPoint::get_pool().clear();
    brindlekit::BkRect::get_pool().clear();
    host::LocalStore::setRoot("");
  }

  ScratchDir store;
};

}  // namespace beatwick::test
