/*
 * Builds a map from pack files to the mod files that stand in for them and hands it to the host's
 * asset replacements. init walks the listed folders through scanFolder, and addFile checks each
 * file before it enters the map. Both sides of an entry are canonical paths, which is why
 * replacementShown canonicalizes its argument before looking it up. Refusals go through report,
 * whose static set of lines keeps repeated scans from tracing the same problem twice.
 */
#include "source/shell/ModLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "host/AssetLibrary.h"
#include "host/AssetPath.h"
#include "host/AssetReplacements.h"
#include "host/Assets.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/shell/ManifestResources.h"
#include "source/shell/ModFileCheck.h"

namespace beatwick {

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A mod folder is named by one plain path component.
bool isPlainName(const std::string& name) {
  const auto confined = host::AssetPath::confined(name);
  // "a/b" fails for its slash, and "." is refused because it would name the mod root itself rather
  // than a folder in it.
  return confined && *confined == name && name.find('/') == std::string::npos && name != ".";
}

}  // namespace

std::set<std::string>& ModLoader::reported() {
  static std::set<std::string> lines;
  return lines;
}

// The file as a player finds it from the game's folder: the pack folder comes
// from the manifests ("./manifest/../"), and that detour says nothing. Only
// the pack folder is shortened; the mod's own part stays as it was found.
std::string ModLoader::shown(const std::string& file) {
  std::string pack = packFolder();
  if (!pack.empty() && pack.back() != '/') pack += '/';
  // With the pack at "./manifest/../", the file "./manifest/../mods/introMod/x.png" is shown as
  // "mods/introMod/x.png". With the pack at "game/", the "game/" part is kept. A path outside the
  // pack folder is returned unchanged.
  if (!file.starts_with(pack)) return file;
  const std::string rest = file.substr(pack.size());
  const fs::path folder = fs::path(pack).lexically_normal();
  return folder.empty() || folder == "." || folder == "./" ? rest : (folder / rest).generic_string();
}

std::string ModLoader::replacementShown(const std::string& packFile) {
  std::error_code error;
  const fs::path file = fs::canonical(packFile, error);
  // A pack file that does not exist has no canonical path and so counts as not replaced.
  if (error) return "";
  const std::string replacement = host::AssetReplacements::find(file.string());
  if (replacement.empty()) return "";
  const std::string pack = packFolder();
  const fs::path root = fs::canonical(pack.empty() ? "." : pack, error);
  if (error) return replacement;
  const fs::path inPack = fs::path(replacement).lexically_relative(root);
  // A relative path that is empty or starts with ".." lies outside the pack folder, so the
  // canonical path is given whole.
  if (inPack.empty() || *inPack.begin() == "..") return replacement;
  // Joined to the pack folder as the manifests spell it, because shown strips only that exact
  // prefix.
  return shown(host::AssetPath::join(pack, inPack.generic_string()));
}

void ModLoader::report(const std::string& file, const std::string& problem) {
  const std::string name = shown(file);
  // The problem text may quote the raw path, so it is swapped for the shown name and the line
  // speaks of the file in one way.
  const std::string line = "Mod file " + name + " is not used: " + rt::StringTools::replace(problem, file, name);
  if (reported().insert(line).second) RT_TRACE(line);
}

// The folder the pack's libraries are read from, which the mods mirror.
std::string ModLoader::packFolder() {
  // The default library's manifest decides once that library is registered; until then the root
  // path stands in, so the answer can change between calls.
  if (auto library = host::Assets::getLibrary("default")) return library->manifest().rootPath;
  return ManifestResources::rootPath.value_or("./");
}

int ModLoader::init(const std::string& modRoot, const std::vector<std::string>& folders) {
  Replacements replacements;
  const std::string root = host::AssetPath::join(packFolder(), modRoot);
  for (const std::string& folder : folders) {
    if (!isPlainName(folder)) {
      report(host::AssetPath::join(modRoot, folder), "a mod folder is a plain name inside the mod root");
      continue;
    }
    // Folders share one map and are scanned in list order, which is what lets a later folder
    // overwrite an earlier one's entry.
    scanFolder(folder, host::AssetPath::join(root, folder), replacements);
  }
  // Counted before the map is moved away. Two folders that replace the same pack file count as
  // one.
  const int count = static_cast<int>(replacements.size());
  // The new replacements are installed before the caches are dropped, so anything read again
  // afterwards finds the new files.
  if (host::AssetReplacements::set(std::move(replacements))) dropLibraryCaches();
  return count;
}

void ModLoader::scanFolder(const std::string& folder, const std::string& modFolder, Replacements& into) {
  std::error_code error;
  // symlink_status looks at the entry itself, so a link to a folder is seen as a link and refused
  // below.
  const fs::file_status status = fs::symlink_status(modFolder, error);
  if (error || status.type() == fs::file_type::not_found) return;  // no such mod: nothing to replace
  if (status.type() != fs::file_type::directory) {
    report(modFolder, "a mod is a folder, not a link or a file");
    return;
  }
  const fs::path base(modFolder);
  // Without the option to follow directory links, the iterator descends only into real folders.
  // Passing the error code ends the loop on a listing failure instead of throwing; entries added
  // before the failure stay in the map.
  fs::recursive_directory_iterator entry(base, fs::directory_options::none, error), end;
  for (; !error && entry != end; entry.increment(error)) {
    // Lexically: following links here would let a link name a path outside.
    const std::string relative = entry->path().lexically_relative(base).generic_string();
    const fs::file_status kind = entry->symlink_status(error);
    if (kind.type() == fs::file_type::directory) continue;
    if (kind.type() != fs::file_type::regular) {
      report(entry->path().generic_string(), "links and special files are not followed");
      continue;
    }
    addFile(folder, entry->path().generic_string(), relative, into);
  }
  if (error) report(modFolder, "the folder cannot be listed: " + error.message());
}

void ModLoader::addFile(const std::string& folder, const std::string& modFile, const std::string& relative,
                        Replacements& into) {
  const auto confined = host::AssetPath::confined(relative);
  if (!confined) {
    report(modFile, "its path leaves the mod folder " + folder);
    return;
  }
  std::error_code error;
  // canonical fails for a path that does not exist, so this also tests that the pack has the file.
  // It resolves links too, so different spellings of one pack file share a single key.
  const fs::path packFile = fs::canonical(fs::path(packFolder()) / *confined, error);
  if (error || !fs::is_regular_file(packFile, error)) {
    report(modFile, "the pack has no file " + *confined + " to replace");
    return;
  }
  const fs::path replacement = fs::canonical(modFile, error);
  if (error) {
    report(modFile, error.message());
    return;
  }
  // The pack file's name selects the check, while the mod file's name is passed along for the
  // messages.
  const std::string problem = ModFileCheck::problemOf(packFile.generic_string(), modFile, readBytes(replacement));
  if (!problem.empty()) {
    report(modFile, problem);
    return;
  }
  // Assignment rather than insert: if folders "a" and "b" both hold assets/images/x.png, the entry
  // first points into "a" and ends up pointing into "b".
  into[packFile.string()] = replacement.string();
}

// Decoded pictures and sounds kept by the libraries, and whatever the caches
// above them keep, are read again from the files now in force.
void ModLoader::dropLibraryCaches() {
  for (const auto& [id, library] : host::Assets::libraries()) {
    if (!library) continue;
    // Unloading comes first, so a listener that reads again when notified does not get the copy
    // kept from before.
    library->unload();
    library->notifyChange();
  }
}

void ModLoader::reset() {
  host::AssetReplacements::set({});
  // Once cleared, a later init reports the same problems again.
  reported().clear();
}

}  // namespace beatwick
