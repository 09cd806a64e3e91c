/*
 * Turns short asset keys into the ids the host looks up, either "assets/..." or
 * "<library>:assets/<library>/...". The typed helpers add a folder and an extension and pass
 * through getPath, which picks the library. Names are checked where they are put into an id, and
 * an unsafe one throws rt::Error rather than yielding an id. currentLevel is shared state:
 * changing it changes what later calls without an explicit library resolve to.
 */
#include "source/shell/Paths.h"

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/system/BkAssets.h"
#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/SafePath.h"
#include "runtime/StringTools.h"

namespace beatwick {

std::optional<std::string> Paths::currentLevel;

void Paths::requireRelative(const std::string& path, const char* what) {
  // "\" is a separator on some systems and a plain character on others, so a
  // name holding one could mean two different files: refuse it outright.
  if (path.find('\\') != std::string::npos || !rt::SafePath::isSafe(path)) {
    // A NUL in the path is written out as the two characters \0, so the message shows it and is
    // not cut short there.
    throw rt::Error(std::string("Unsafe ") + what + ": \"" + rt::StringTools::replace(path, std::string(1, '\0'), "\\0") + "\"");
  }
}

void Paths::requireFolderName(const std::string& name, const char* what) {
  requireRelative(name, what);
  // A slash would add a folder level, and a colon is what separates the library from the path in
  // an id, so a name may hold neither.
  if (name.find('/') != std::string::npos || name.find(':') != std::string::npos) {
    throw rt::Error(std::string("Unsafe ") + what + ": \"" + name + "\"");
  }
}

void Paths::setCurrentLevel(const std::string& name) {
  requireFolderName(name, "level name");
  // Assigned only after the check, so a refused name leaves the previous level in force.
  currentLevel = rt::StringTools::toLowerCase(name);
}

std::string Paths::getPreloadPath(const std::string& file) {
  requireRelative(file, "asset path");
  return "assets/" + file;
}

std::string Paths::getLibraryPathForce(const std::string& file, const std::string& library) {
  requireRelative(file, "asset path");
  requireFolderName(library, "library name");
  // For the file "images/x.png" and the library "shared" this gives
  // "shared:assets/shared/images/x.png". Nothing checks that the asset exists.
  return library + ":assets/" + library + "/" + file;
}

std::string Paths::getLibraryPath(const std::string& file, const std::string& library) {
  // These two names stand for the assets without a library prefix, so "images/x.png" becomes
  // "assets/images/x.png".
  if (library == "preload" || library == "default") return getPreloadPath(file);
  return getLibraryPathForce(file, library);
}

std::string Paths::getPath(const std::string& file, host::AssetType type, const std::optional<std::string>& library) {
  // An explicit library is final: neither the current level nor the shared library is tried.
  if (library) return getLibraryPath(file, *library);
  // With the level "week2", "images/x.png" is looked for in week2 and then in shared, and the
  // first that exists with the asked type wins.
  if (currentLevel) {
    std::string levelPath = getLibraryPathForce(file, *currentLevel);
    if (host::Assets::exists(levelPath, type)) return levelPath;
    std::string sharedPath = getLibraryPathForce(file, "shared");
    if (host::Assets::exists(sharedPath, type)) return sharedPath;
  }
  // The last resort is returned without an existence check, so a caller can receive the id of an
  // asset that is not there.
  return getPreloadPath(file);
}

std::string Paths::file(const std::string& file, host::AssetType type, const Library& library) {
  return getPath(file, type, library);
}

std::string Paths::txt(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".txt", host::AssetType::TEXT, library);
}

std::string Paths::xml(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".xml", host::AssetType::TEXT, library);
}

std::string Paths::json(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".json", host::AssetType::TEXT, library);
}

std::string Paths::lua(const std::string& key, const Library& library) {
  return getPath("data/" + key + ".lua", host::AssetType::TEXT, library);
}

std::string Paths::luaImage(const std::string& key, const Library& library) {
  // Looks under data/, beside the scripts that lua resolves, whereas image looks under images/.
  return getPath("data/" + key + ".png", host::AssetType::IMAGE, library);
}

std::string Paths::sound(const std::string& key, const Library& library) {
  return getPath("sounds/" + key + "." + SOUND_EXT, host::AssetType::SOUND, library);
}

std::string Paths::soundRandom(const std::string& key, int min, int max, const Library& library) {
  // The drawn number is appended to the key: "hit" with a draw of 2 asks for "hit2". Each call
  // draws anew, so two calls may name different sounds.
  return sound(key + std::to_string(brindlekit::BkG::random->int_(min, max)), library);
}

std::string Paths::music(const std::string& key, const Library& library) {
  return getPath("music/" + key + "." + SOUND_EXT, host::AssetType::MUSIC, library);
}

std::string Paths::image(const std::string& key, const Library& library) {
  return getPath("images/" + key + ".png", host::AssetType::IMAGE, library);
}

std::string Paths::font(const std::string& key) {
  requireRelative(key, "font name");
  // Fonts have no library prefix and ignore the current level, and the key must bring its own
  // extension.
  return "assets/fonts/" + key;
}

std::string Paths::songFolder(const std::string& song) {
  // "My Song" becomes "my-song". The check follows the conversion, so it judges the name that
  // really enters the path.
  std::string folder = rt::StringTools::toLowerCase(rt::StringTools::replace(song, " ", "-"));
  requireFolderName(folder, "song name");
  return folder;
}

std::string Paths::inst(const std::string& song) {
  // Always names the songs library, whatever the current level; "My Song" resolves below
  // "songs:assets/songs/my-song/".
  return "songs:assets/songs/" + songFolder(song) + "/Inst." + SOUND_EXT;
}

std::string Paths::voices(const std::string& song) {
  return "songs:assets/songs/" + songFolder(song) + "/Voices." + SOUND_EXT;
}

namespace {

using AtlasReader = rt::Ref<brindlekit::BkAtlasFrames> (*)(const brindlekit::BkGraphicAsset&,
                                                            const brindlekit::BkAtlasFrames::Description&);

// An atlas whose picture or description is missing or damaged is reported
// once and gives no frames: the screen goes on and the sprite shows the
// default logo.
rt::Ref<brindlekit::BkAtlasFrames> readAtlas(const std::string& imageId, const std::string& descriptionId,
                                             AtlasReader reader) {
  // Only the description is tested up front; a reader that throws over the picture or the contents
  // is handled by the catch below. Either way the caller gets null and must allow for it.
  if (!host::Assets::exists(descriptionId, host::AssetType::TEXT)) {
    brindlekit::BkAssets::reportProblem(descriptionId, "no text asset has this id: the atlas has no frames");
    return nullptr;
  }
  try {
    return reader(imageId, descriptionId);
  } catch (const std::exception& error) {
    brindlekit::BkAssets::reportProblem(descriptionId, error.what());
    return nullptr;
  }
}

}  // namespace

rt::Ref<brindlekit::BkAtlasFrames> Paths::getSparrowAtlas(const std::string& key, const Library& library) {
  // Picture and description are resolved separately, so one may come from the level's library and
  // the other from shared. Both ids are built before readAtlas is entered, so an unsafe key throws
  // to the caller instead of giving null.
  return readAtlas(image(key, library), file("images/" + key + ".xml", host::AssetType::TEXT, library),
                   &brindlekit::BkAtlasFrames::fromSparrow);
}

rt::Ref<brindlekit::BkAtlasFrames> Paths::getPackerAtlas(const std::string& key, const Library& library) {
  // Same path as getSparrowAtlas, but the description is a .txt file read by the sprite sheet
  // packer reader.
  return readAtlas(image(key, library), file("images/" + key + ".txt", host::AssetType::TEXT, library),
                   &brindlekit::BkAtlasFrames::fromSpriteSheetPacker);
}

}  // namespace beatwick
