/*
 * Works on the text of paths alone and never asks the disk, so links are not followed here.
 * `confined` splits a path into parts, resolves "." and ".." against the parts kept so far and
 * joins the rest with "/".
 */
#include "host/AssetPath.h"

#include <cctype>
#include <vector>

namespace host {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool isAbsolute(const std::string& path) {
  if (isSeparator(path[0])) return true;
  // The cast matters because `isalpha` is undefined for negative char values. "C:x" counts as
  // absolute even without a slash.
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (isSeparator(c)) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

}  // namespace

std::optional<std::string> AssetPath::confined(const std::string& relative) {
  if (relative.empty() || isAbsolute(relative)) return std::nullopt;
  std::vector<std::string> kept;
  for (const std::string& part : split(relative)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // With "a/../../b" the first ".." drops "a" and the second finds nothing left to drop, so
      // the path is refused.
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  // "." and "a/.." name the folder itself, not a file in it.
  if (kept.empty()) return std::nullopt;
  std::string out;
  for (const std::string& part : kept) {
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::string AssetPath::folderOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string AssetPath::baseNameOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes: "a.b.json" gives "a.b".
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

std::string AssetPath::join(const std::string& folder, const std::string& path) {
  if (folder.empty()) return path;
  if (isSeparator(folder.back())) return folder + path;
  return folder + "/" + path;
}

}  // namespace host
