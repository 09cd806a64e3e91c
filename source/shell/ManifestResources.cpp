/*
 * At startup, init settles the root prefix, registers the fonts, writes every library's manifest
 * path into the host's table and then sorts the library ids by whether the host already holds the
 * library. The sorted results sit in static members that each call to init rebuilds. Other shell
 * code can read rootPath before init has run, so readers here supply "./" when it is unset.
 */
#include "source/shell/ManifestResources.h"

#include <filesystem>

#include "brindlekit/system/BkAssets.h"
#include "display/text/Font.h"
#include "host/Assets.h"
#include "runtime/Trace.h"

namespace beatwick {

namespace {

struct FontFiles {
  const char* family;
  const char* packFile;
  const char* systemFile;
};

// The game's two families; the engine registers its own two (BkAssets).
constexpr FontFiles kFonts[] = {
    {"Pixel Arial 11 Bold", "assets/fonts/pixel.ttf", "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"},
    {"VCR OSD Mono", "assets/fonts/vcr.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
};

bool registerFile(const char* family, const std::string& path) {
  std::error_code error;
  // The error code makes a missing path answer false instead of throwing, and registerFont is
  // tried only on a regular file that exists.
  return std::filesystem::is_regular_file(path, error) && display::Font::registerFont(family, path);
}

}  // namespace

std::optional<std::string> ManifestResources::rootPath;
std::vector<rt::Ref<host::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

const std::vector<std::string>& ManifestResources::libraryIds() {
  static const std::vector<std::string> ids = {"songs", "shared", "wobbet", "week1", "week2", "week3",
                                               "week4", "week5",  "week6",  "pello", "default"};
  return ids;
}

void ManifestResources::init(const rt::Ref<rt::AnonObject>& config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath.reset();
  if (config && config->has("rootPath")) rootPath = config->get("rootPath").toString();
  if (!rootPath) rootPath = "./";

  registerFonts();

  for (const std::string& id : libraryIds()) {
    // Plain concatenation: a root of "game/" gives "game/manifest/songs.json", while "game" would
    // give "gamemanifest/songs.json", so a configured root must end in its own slash.
    host::Assets::libraryPaths()[id] = *rootPath + "manifest/" + id + ".json";
  }
  // Every id lands in exactly one of the two lists, both in the order of libraryIds.
  for (const std::string& id : libraryIds()) {
    if (auto library = host::Assets::getLibrary(id)) {
      preloadLibraries.push_back(library);
    } else {
      preloadLibraryNames.push_back(id);
    }
  }
}

void ManifestResources::registerFonts() {
  const std::string root = rootPath.value_or("./");
  for (const FontFiles& font : kFonts) {
    if (registerFile(font.family, root + font.packFile)) continue;
    // The system path is absolute, so it is tried without the root prefix.
    if (registerFile(font.family, font.systemFile)) continue;
    RT_TRACE(std::string("No font file found for \"") + font.family + "\"");
  }
  brindlekit::BkAssets::registerFonts(root);
}

}  // namespace beatwick
