/*
 * Walks the folders the game writes to and deletes regular files whose names are a known extension
 * plus a temporary suffix. The folders and extensions are chosen in one place, the walk handles
 * one tree at a time, and a name test decides on each file. A folder that is missing just adds
 * nothing to the count.
 */
#include "source/shell/StaleTemporaries.h"

#include <filesystem>
#include <system_error>

#include "host/LocalStore.h"
#include "runtime/File.h"
#include "runtime/Trace.h"
#include "source/song/Replay.h"
#include "source/song/SongOffsetFile.h"

namespace beatwick {

namespace {

// Only the length of this sample counts: 11 characters.
constexpr size_t kTemporarySuffixLength = std::string_view(".tmp-XXXXXX").size();

}  // namespace

int StaleTemporaries::removeAll() {
  int removed = removeBelow(host::LocalStore::root(), {".json", Replay::kExtension, SongOffsetFile::kExtension});
  // Charts are saved into the pack's data folders and the mods' (when those
  // can be written): a save killed there leaves a chart's temporary.
  for (const char* charts : {"assets/data", "mods"}) {
    const std::string folder = SongOffsetFile::root.empty() ? charts : SongOffsetFile::root + "/" + charts;
    removed += removeBelow(folder, {".json"});
  }
  if (removed > 0) RT_TRACE("Removed " + std::to_string(removed) + " unfinished temporary files of earlier writes");
  return removed;
}

int StaleTemporaries::removeBelow(const std::string& folder, const std::vector<std::string_view>& extensions) {
  int removed = 0;
  std::error_code error;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(folder, options, error), end; !error && it != end;
       it.increment(error)) {
    // Kept apart from the walk's own error, so a file that cannot be examined or removed does not
    // end the loop.
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !isTemporaryOf(it->path().filename().string(), extensions)) continue;
    if (std::filesystem::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

bool StaleTemporaries::isTemporaryOf(std::string_view name, const std::vector<std::string_view>& extensions) {
  if (!rt::File::isTemporaryName(name)) return false;
  const std::string_view file = name.substr(0, name.size() - kTemporarySuffixLength);
  for (std::string_view extension : extensions) {
    // The strict comparison asks for a name before the extension: "a.json" passes, a bare ".json"
    // does not.
    if (file.size() > extension.size() && file.substr(file.size() - extension.size()) == extension) return true;
  }
  return false;
}

}  // namespace beatwick
