#pragma once
// The mod loader: a file under "<mod root>/<folder>/" replaces the pack's
// file of the same path (for example "mods/introMod/assets/images/x.png"
// stands in for the pack's "assets/images/x.png"), for every folder of the
// list, a later folder winning over an earlier one. The mod root lies in the
// pack's folder.
//
// A mod never reaches outside its folder: folder names are single plain
// names, links are not followed, and a file must replace a file the pack has.
// A replacement that is refused or cannot be read as the kind of asset it
// replaces is reported once per run and the pack's file is used instead.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace beatwick {

class ModLoader {
 public:
  ModLoader() = delete;

  // Scans the folders and installs their replacements in place of the
  // previous ones; answers how many files are replaced. Caches of library
  // files are dropped when the set of replacements changed.
  static int init(const std::string& modRoot, const std::vector<std::string>& folders);
  // Forgets the replacements and the problems already reported.
  static void reset();
  // The mod's file that stands in for the pack's file `packFile`, as a
  // player finds it from the game's folder; "" when none replaces it.
  static std::string replacementShown(const std::string& packFile);

 private:
  using Replacements = std::map<std::string, std::string>;

  static std::string packFolder();
  static void scanFolder(const std::string& folder, const std::string& modFolder, Replacements& into);
  static void addFile(const std::string& folder, const std::string& modFile, const std::string& relative,
                      Replacements& into);
  static std::string shown(const std::string& file);
  static void report(const std::string& file, const std::string& problem);
  static void dropLibraryCaches();
  static std::set<std::string>& reported();
};

}  // namespace beatwick
