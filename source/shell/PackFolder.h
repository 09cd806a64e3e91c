#pragma once
// The game's asset pack (the "manifest" folder and the assets it lists) is
// built next to the executable. The game reads it from there wherever it is
// started from, and stops with one clear sentence when it is not there.
#include <string>

namespace beatwick {

class PackFolder {
 public:
  PackFolder() = delete;

  // The file whose presence says a folder holds the pack.
  static constexpr const char* MARKER = "manifest/default.json";

  // The folder of the running executable (links resolved).
  static std::string executableFolder();
  // Throws rt::UserError when `folder` holds no pack, or holds one that
  // cannot be read.
  static void require(const std::string& folder);
  // Requires the pack beside the executable and makes that folder the
  // working folder, so every relative path of the game (the manifests' root
  // "./", scripts' images, videos, mods) resolves inside it.
  static void enterBesideExecutable();
};

}  // namespace beatwick
