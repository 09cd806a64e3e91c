#include "source/shell/StaleTemporaries.h"

#include <filesystem>
#include <system_error>

#include "host/LocalStore.h"
#include "runtime/Trace.h"
#include "source/song/Replay.h"
#include "source/song/SongOffsetFile.h"

namespace beatwick {

namespace {

constexpr std::string_view kMarker = ".tmp-";
constexpr size_t kUniqueLength = 6;  // the XXXXXX that the temporary file's creation fills in

}  // namespace

int StaleTemporaries::removeAll() {
  const int removed = removeBelow(host::LocalStore::root(), {".json", Replay::kExtension, SongOffsetFile::kExtension});
  if (removed > 0) RT_TRACE("Removed " + std::to_string(removed) + " unfinished temporary files of earlier writes");
  return removed;
}

int StaleTemporaries::removeBelow(const std::string& folder, const std::vector<std::string_view>& extensions) {
  int removed = 0;
  std::error_code error;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (std::filesystem::recursive_directory_iterator it(folder, options, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !isTemporaryOf(it->path().filename().string(), extensions)) continue;
    if (std::filesystem::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

bool StaleTemporaries::isTemporaryOf(std::string_view name, const std::vector<std::string_view>& extensions) {
  if (name.size() < kMarker.size() + kUniqueLength) return false;
  const std::string_view file = name.substr(0, name.size() - kMarker.size() - kUniqueLength);
  if (name.substr(file.size(), kMarker.size()) != kMarker) return false;
  for (std::string_view extension : extensions) {
    if (file.size() > extension.size() && file.substr(file.size() - extension.size()) == extension) return true;
  }
  return false;
}

}  // namespace beatwick
