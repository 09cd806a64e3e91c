#pragma once
// The generated asset pack as the game loads it: the libraries read through
// their manifests from the folder beside the game's executable. Tests that
// show the pack's own art (characters, icons) register them after the
// GameTest set-up has emptied the asset registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "tests/runtime/TestFolders.h"

namespace beatwick::test {

inline std::string packFolder() {
  return (testsupport::buildTree() / "bin").string();
}

// Registers each named library of the pack; returns the errors, empty when all loaded.
inline std::string registerPackLibraries(const std::vector<std::string>& names = {"default", "shared", "pello"}) {
  std::string errors;
  for (const std::string& name : names) {
    try {
      auto manifest = host::AssetManifest::loadFromFile(packFolder() + "/manifest/" + name + ".json");
      host::Assets::registerLibrary(name, host::AssetLibrary::fromManifest(manifest));
    } catch (const std::exception& e) {
      errors += name + ": " + e.what() + "\n";
    }
  }
  return errors;
}

}  // namespace beatwick::test
