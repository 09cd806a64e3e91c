#pragma once
// The description of one asset library, read from "manifest/<library>.json":
//
//   { "name": "shared",
//     "rootPath": "../",               // optional, relative to the manifest's folder
//     "assets": [ { "id": "assets/shared/images/x.png",
//                   "path": "assets/shared/images/x.png",   // optional, defaults to id
//                   "type": "IMAGE",
//                   "preload": true } ] }                    // optional
//
// Asset paths are confined to the library's root folder: absolute paths and
// paths that climb out of it with ".." are refused when the manifest is read,
// so data can never make the game open files elsewhere.
#include <string>
#include <vector>

#include "host/AssetType.h"
#include "runtime/Object.h"

namespace host {

struct AssetEntry {
  std::string id;
  std::string path;  // relative to the library's root folder, normalised
  AssetType type = AssetType::BINARY;
  bool preload = false;
};

class AssetManifest : public rt::Object {
 public:
  // Library name (from the file, else the file's base name).
  std::string name;
  // Folder all asset paths are relative to (ends with "/" unless empty).
  std::string rootPath;
  std::vector<AssetEntry> assets;

  // Reads and checks a manifest file. `rootPath`, when not empty, is the
  // folder the manifest's own "rootPath" is taken relative to (by default the
  // manifest's folder). Throws rt::Error naming the library and the file when
  // the file is missing or unreadable, is not valid JSON, or lists a bad
  // asset.
  static rt::Ref<AssetManifest> loadFromFile(const std::string& path, const std::string& rootPath = "");
  // Parses manifest text; `origin` names the file in error messages.
  static rt::Ref<AssetManifest> parse(const std::string& json, const std::string& origin,
                                      const std::string& baseFolder);
};

}  // namespace host
