#pragma once
// The folders tests read from: the repository (fault cases, golden images,
// the sources themselves) and the build folder (the game and its asset pack
// in "bin/"). ctest names them in BEATWICK_SOURCE_DIR and BEATWICK_BUILD_DIR;
// a test binary started by hand, from any folder, finds them from its own
// location instead: it lies in the build folder's "bin/", and the repository
// is the nearest folder above it that holds the tests' data, or the source
// folder that a build folder above it was configured from.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testsupport {

namespace test_folders_detail {

inline std::filesystem::path ownFolder() {
  std::error_code error;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : binary.parent_path();
}

// The source folder recorded in a build folder's CMakeCache.txt, or "".
inline std::filesystem::path configuredSource(const std::filesystem::path& buildFolder) {
  std::ifstream cache(buildFolder / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return {};
}

inline std::filesystem::path sourceFromOwnLocation() {
  std::error_code error;
  for (std::filesystem::path folder = ownFolder(); !folder.empty(); folder = folder.parent_path()) {
    if (std::filesystem::is_directory(folder / "tests/data/fault-cases", error)) return folder;
    if (std::filesystem::path source = configuredSource(folder); !source.empty()) return source;
    if (folder == folder.root_path()) break;
  }
  return {};
}

inline std::filesystem::path named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace test_folders_detail

inline std::filesystem::path sourceTree() {
  if (auto named = test_folders_detail::named("BEATWICK_SOURCE_DIR"); !named.empty()) return named;
  static const std::filesystem::path found = test_folders_detail::sourceFromOwnLocation();
  return found.empty() ? std::filesystem::path(".") : found;
}

inline std::filesystem::path buildTree() {
  if (auto named = test_folders_detail::named("BEATWICK_BUILD_DIR"); !named.empty()) return named;
  const std::filesystem::path own = test_folders_detail::ownFolder();
  return own.empty() ? std::filesystem::current_path() : own.parent_path();
}

}  // namespace testsupport
