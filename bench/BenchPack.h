#pragma once
// The generated asset pack as the benchmarks find it: beside the benchmark
// binary (or in BEATWICK_BUILD_DIR/bin), its libraries registered by name.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"

namespace bench {

inline std::string packFolder() {
  if (const char* build = std::getenv("BEATWICK_BUILD_DIR")) return std::string(build) + "/bin";
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

inline void registerPackLibraries(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    auto manifest = host::AssetManifest::loadFromFile(packFolder() + "/manifest/" + name + ".json");
    host::Assets::registerLibrary(name, host::AssetLibrary::fromManifest(manifest));
  }
}

}  // namespace bench
