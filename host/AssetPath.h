#pragma once
// Lexical path rules for asset data: joining folders and keeping relative
// paths inside the folder they are relative to.
#include <optional>
#include <string>

namespace host {

class AssetPath {
 public:
  // Normalises a relative path ("a/./b//c/../d" -> "a/b/d", "\" counts as a
  // separator). Returns nothing for an empty path, an absolute one (leading
  // "/", "\" or a drive letter) or one that climbs above its start with "..".
  static std::optional<std::string> confined(const std::string& relative);
  // The folder part of a path including its trailing "/" ("a/b.json" -> "a/"),
  // or "" when it has none.
  static std::string folderOf(const std::string& path);
  // The file name without folder and extension ("manifest/shared.json" -> "shared").
  static std::string baseNameOf(const std::string& path);
  // `folder` + `path`, inserting "/" when needed.
  static std::string join(const std::string& folder, const std::string& path);
};

}  // namespace host
