#pragma once
// Removes the temporary files that writes of the save, of replays, offset
// markers and charts leave behind when the game is killed in the middle of one.
//
// Every file is written to "<file>.tmp-XXXXXX" and renamed over the file
// once complete, so a kill at any point leaves the old file or the new one
// whole, plus at worst that temporary. At start-up no write of ours is under
// way, so any such temporary beside our own files is stale.
#include <string>
#include <string_view>
#include <vector>

namespace beatwick {

class StaleTemporaries {
 public:
  // Clears the folder of the game's own files (saves, replays, offset
  // markers) and the folders below it, and the chart temporaries in the
  // pack's "assets/data" and "mods" folders; returns how many files went.
  static int removeAll();
  // Removes "<name><extension>.tmp-XXXXXX" files in `folder` and below for
  // the given extensions; other files are never touched, links not followed.
  static int removeBelow(const std::string& folder, const std::vector<std::string_view>& extensions);

 private:
  static bool isTemporaryOf(std::string_view name, const std::vector<std::string_view>& extensions);
};

}  // namespace beatwick
