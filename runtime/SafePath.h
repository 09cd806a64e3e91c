#pragma once
// Keeps paths that come from data (song names, chart fields, mod files,
// replay names) inside the folder they are meant for. A relative path is
// accepted when it is not empty, contains no NUL byte, is not absolute
// ("/x", "\x", "C:x"), and has no ".." component (with "/" or "\" as
// separators); "." components and repeated separators are dropped, and a
// path that names the root itself (".", "./") is refused too.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class SafePath {
 public:
  // The relative path in normal form ("a/b"), or no value when it is unsafe.
  static std::optional<std::string> normalize(std::string_view relative);
  static bool isSafe(std::string_view relative) { return normalize(relative).has_value(); }
  // root + "/" + the normalised relative path; throws rt::Error
  // "Unsafe path: <relative>" when the relative path is unsafe.
  static std::string join(std::string_view root, std::string_view relative);
};

}  // namespace rt
