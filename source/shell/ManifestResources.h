#pragma once
// Registers the game's fonts and records where each of the eleven asset
// libraries' manifests lies, then sorts the libraries into those already
// registered (handed to the preloader as objects) and those still to load (by
// id). Reads no manifest itself: a missing one is reported when its library
// is loaded.
#include <optional>
#include <string>
#include <vector>

#include "host/AssetLibrary.h"
#include "runtime/AnonObject.h"

namespace beatwick {

class ManifestResources {
 public:
  ManifestResources() = delete;

  // The library ids in the order they are registered and loaded.
  static const std::vector<std::string>& libraryIds();

  static std::optional<std::string> rootPath;
  static std::vector<rt::Ref<host::AssetLibrary>> preloadLibraries;
  static std::vector<std::string> preloadLibraryNames;

  // `config` may be null; its "rootPath" field, when present, prefixes every
  // manifest path as it is (no separator is added).
  static void init(const rt::Ref<rt::AnonObject>& config);

  // Registers the four families the game's texts ask for. Each takes the
  // first of its files that loads: the pack's copy below the root path, then
  // the system's font. A family none of whose files loads is reported and
  // left to the text system's fallback.
  static void registerFonts();
};

}  // namespace beatwick
