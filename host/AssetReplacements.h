#pragma once
// Files that stand in for a library's own: whoever installs them (the game's
// mod loader) has checked each replacement already, so a library reads the
// replacement in place of its file without checking it again. Keys and
// values are canonical paths. Libraries may be read from worker threads,
// hence the lock.
#include <map>
#include <mutex>
#include <string>

namespace host {

class AssetReplacements {
 public:
  AssetReplacements() = delete;

  // Installs `files` (pack file -> replacement file) in place of the set
  // before; answers whether the set changed.
  static bool set(std::map<std::string, std::string> files);
  // The replacement of `packFile`, or "" when it has none.
  static std::string find(const std::string& packFile);
  static size_t size();

 private:
  static std::mutex& mutex();
  static std::map<std::string, std::string>& files();
};

}  // namespace host
