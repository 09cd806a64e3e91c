/*
 * Guards paths built from untrusted text: join runs normalize on the relative part first, so
 * nothing is appended to the root until each component has been checked.
 */
#include "runtime/SafePath.h"

#include "runtime/Error.h"

namespace rt {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool looksAbsolute(std::string_view path) {
  if (isSeparator(path[0])) return true;
  // A drive letter ("C:", "C:\\x") names another root.
  bool letter = (path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z');
  return path.size() >= 2 && letter && path[1] == ':';
}

}  // namespace

std::optional<std::string> SafePath::normalize(std::string_view relative) {
  // The empty test must come first, because looksAbsolute reads path[0] without a length check.
  if (relative.empty() || relative.find('\0') != std::string_view::npos || looksAbsolute(relative)) {
    return std::nullopt;
  }
  std::string normal;
  size_t start = 0;
  while (start <= relative.size()) {
    size_t end = start;
    while (end < relative.size() && !isSeparator(relative[end])) ++end;
    std::string_view part = relative.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      // The separator goes in only between kept parts, so "a//./b" is rebuilt as "a/b".
      if (!normal.empty()) normal += '/';
      normal += part;
    }
    start = end + 1;
  }
  if (normal.empty()) return std::nullopt;
  return normal;
}

std::string SafePath::join(std::string_view root, std::string_view relative) {
  std::optional<std::string> normal = normalize(relative);
  if (!normal) throw Error("Unsafe path: " + std::string(relative));
  std::string joined(root);
  // An empty root gets no "/", which would turn the relative result into an absolute path.
  if (!joined.empty() && !isSeparator(joined.back())) joined += '/';
  return joined + *normal;
}

}  // namespace rt
