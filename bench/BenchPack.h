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

#include <benchmark/benchmark.h>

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

// A benchmark that starts the game needs the pack and a display server; without
// either it is skipped with the reason, not failed.
inline bool packAndDisplayPresent(benchmark::State& state) {
  if (!std::filesystem::exists(packFolder() + "/manifest/default.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return false;
  }
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return false;
  }
  return true;
}

}  // namespace bench
