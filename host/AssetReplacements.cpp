/*
 * Keeps one process-wide map of replacement files behind a mutex. `set` swaps the whole map under
 * the lock, so a concurrent `find` sees the old set or the new one, never a mixture.
 */
#include "host/AssetReplacements.h"

#include <utility>

namespace host {

std::mutex& AssetReplacements::mutex() {
  static std::mutex lock;
  return lock;
}

std::map<std::string, std::string>& AssetReplacements::files() {
  static std::map<std::string, std::string> installed;
  return installed;
}

bool AssetReplacements::set(std::map<std::string, std::string> replacements) {
  std::lock_guard<std::mutex> lock(mutex());
  if (files() == replacements) return false;
  files() = std::move(replacements);
  return true;
}

std::string AssetReplacements::find(const std::string& packFile) {
  std::lock_guard<std::mutex> lock(mutex());
  auto found = files().find(packFile);
  // Returned by value, so the result outlives a later `set`.
  return found == files().end() ? std::string() : found->second;
}

size_t AssetReplacements::size() {
  std::lock_guard<std::mutex> lock(mutex());
  return files().size();
}

}  // namespace host
