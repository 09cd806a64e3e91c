#pragma once
// Turns the short asset names the game uses ("menuBG", "confirmMenu", a song's
// name) into asset ids: plain "assets/..." ids of the preload folder or
// "library:assets/library/..." ids of a registered library. Without a library
// the current level's library is preferred, then "shared", then the preload
// folder.
//
// Names often come from data (charts, lists, replays), so every file, key,
// library and song name is checked before it becomes part of an id: NUL, "\",
// absolute paths and ".." are refused with an rt::Error, and a song name or a
// library must be a single folder name (no "/" either). The ids built from
// accepted names always stay inside their library's folder.
#include <optional>
#include <string>

#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "host/AssetType.h"

namespace beatwick {

class Paths {
 public:
  Paths() = delete;

  static constexpr const char* SOUND_EXT = "ogg";
  // Library of the level being played or loaded; no value until one is set.
  static std::optional<std::string> currentLevel;

  static void setCurrentLevel(const std::string& name);

  static std::string getPreloadPath(const std::string& file);
  static std::string getLibraryPathForce(const std::string& file, const std::string& library);
  static std::string getLibraryPath(const std::string& file, const std::string& library = "preload");
  static std::string getPath(const std::string& file, host::AssetType type,
                             const std::optional<std::string>& library = std::nullopt);

  using Library = std::optional<std::string>;
  static std::string file(const std::string& file, host::AssetType type = host::AssetType::TEXT,
                          const Library& library = std::nullopt);
  static std::string txt(const std::string& key, const Library& library = std::nullopt);
  static std::string xml(const std::string& key, const Library& library = std::nullopt);
  static std::string json(const std::string& key, const Library& library = std::nullopt);
  static std::string lua(const std::string& key, const Library& library = std::nullopt);
  static std::string luaImage(const std::string& key, const Library& library = std::nullopt);
  static std::string sound(const std::string& key, const Library& library = std::nullopt);
  static std::string soundRandom(const std::string& key, int min, int max, const Library& library = std::nullopt);
  static std::string music(const std::string& key, const Library& library = std::nullopt);
  static std::string image(const std::string& key, const Library& library = std::nullopt);
  static std::string font(const std::string& key);
  static std::string inst(const std::string& song);
  static std::string voices(const std::string& song);

  // An atlas whose picture or description is missing or cannot be read is
  // reported once (BkAssets::reportProblem) and gives null: no frames.
  static rt::Ref<brindlekit::BkAtlasFrames> getSparrowAtlas(const std::string& key, const Library& library = std::nullopt);
  static rt::Ref<brindlekit::BkAtlasFrames> getPackerAtlas(const std::string& key, const Library& library = std::nullopt);

  // The folder of a song below "assets/songs/" and "assets/data/": the name
  // with spaces turned into "-", in lower case. Throws rt::Error for a name
  // that is empty or could leave that folder.
  static std::string songFolder(const std::string& song);

  // Throws rt::Error unless `path` is a relative path that stays inside its
  // folder (no NUL, no "\", not absolute, no ".." part, not empty).
  static void requireRelative(const std::string& path, const char* what);
  // As requireRelative, and `name` must also be one folder name (no "/").
  static void requireFolderName(const std::string& name, const char* what);
};

}  // namespace beatwick
