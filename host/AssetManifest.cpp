/*
 * Turns a library's JSON manifest into a checked AssetManifest. `loadFromFile` reads the whole
 * file and hands its text to `parse`, which settles the library's name and root folder first and
 * then passes the items of the "assets" list through `readEntry` in list order. The first bad item
 * throws, so a caller gets a complete manifest or an rt::Error, not a partial one.
 */
#include "host/AssetManifest.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "host/AssetPath.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/JsonDocument.h"

namespace host {

namespace {

std::string describe(const std::string& library, const std::string& origin) {
  return "asset library \"" + library + "\" (" + origin + ")";
}

// A missing key and a value of another type both read as "", so `"path": 5` falls back to the id
// just as an absent path does. Passing the length keeps a NUL byte inside the string, which
// `readEntry` needs in order to detect it.
std::string stringField(const rapidjson::Value& object, const char* key) {
  auto it = object.FindMember(key);
  if (it == object.MemberEnd() || !it->value.IsString()) return "";
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

AssetEntry readEntry(const rapidjson::Value& item, size_t index, const std::string& where) {
  std::string position = "asset #" + std::to_string(index);
  if (!item.IsObject()) throw rt::Error("Bad manifest for " + where + ": " + position + " is not an object");
  AssetEntry entry;
  entry.id = stringField(item, "id");
  if (entry.id.empty()) throw rt::Error("Bad manifest for " + where + ": " + position + " has no \"id\"");
  std::string typeName = stringField(item, "type");
  auto type = AssetTypes::fromName(typeName);
  if (!type) {
    throw rt::Error("Bad manifest for " + where + ": asset \"" + entry.id + "\" has unknown type \"" + typeName + "\"");
  }
  entry.type = *type;
  std::string path = stringField(item, "path");
  // No file name holds a NUL; a path with one would name another file than
  // the text says once it reaches the file system.
  if (entry.id.find('\0') != std::string::npos) {
    throw rt::Error("Bad manifest for " + where + ": " + position + " has a NUL byte in its id");
  }
  if (path.find('\0') != std::string::npos) {
    throw rt::Error("Bad manifest for " + where + ": asset \"" + entry.id + "\" has a NUL byte in its path");
  }
  // Without a "path" the id stands in and must then pass the same confinement. Only the path is
  // normalised: id "a/../b.png" gives path "b.png", while lookups still need the id as written.
  auto confined = AssetPath::confined(path.empty() ? entry.id : path);
  if (!confined) {
    throw rt::Error("Bad manifest for " + where + ": asset \"" + entry.id + "\" leaves the library's folder");
  }
  entry.path = *confined;
  auto preload = item.FindMember("preload");
  // Only a JSON `true` turns preloading on; 1 or "true" counts as false. `IsBool` has to come
  // first because `GetBool` may only be called on a boolean.
  entry.preload = preload != item.MemberEnd() && preload->value.IsBool() && preload->value.GetBool();
  return entry;
}

}  // namespace

rt::Ref<AssetManifest> AssetManifest::loadFromFile(const std::string& path, const std::string& rootPath) {
  std::string library = AssetPath::baseNameOf(path);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = rt::File::openError(path);
    // ENOTDIR means that something used as a folder in the path is not one, so the file is as
    // absent as with ENOENT.
    if (error == ENOENT || error == ENOTDIR) throw rt::Error("There is no manifest for " + describe(library, path));
    throw rt::Error("Cannot read the manifest for " + describe(library, path) + ": " +
                    rt::File::unreadableReason(path));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw rt::Error("Cannot read the manifest for " + describe(library, path));
  return parse(text.str(), path, rootPath.empty() ? AssetPath::folderOf(path) : rootPath);
}

rt::Ref<AssetManifest> AssetManifest::parse(const std::string& json, const std::string& origin,
                                            const std::string& baseFolder) {
  std::string library = AssetPath::baseNameOf(origin);
  rapidjson::Document doc;
  try {
    rt::JsonDocument::parse(json, doc);
  } catch (const rt::Error& error) {
    throw rt::Error("Cannot parse the manifest for " + describe(library, origin) + ": " + error.message());
  }
  if (!doc.IsObject()) throw rt::Error("Bad manifest for " + describe(library, origin) + ": not a JSON object");

  auto manifest = rt::make<AssetManifest>();
  std::string declared = stringField(doc, "name");
  manifest->name = declared.empty() ? library : declared;
  // Messages from here on use the declared name; the earlier ones had only the file's base name.
  std::string where = describe(manifest->name, origin);
  manifest->rootPath = AssetPath::join(baseFolder, stringField(doc, "rootPath"));
  // Asset paths are relative, so the root needs its closing slash: folder "manifest/" with
  // "../data" becomes "manifest/../data/". An empty root stays empty, since a lone "/" would mean
  // the root of the file system.
  if (!manifest->rootPath.empty() && manifest->rootPath.back() != '/') manifest->rootPath += '/';

  auto assets = doc.FindMember("assets");
  if (assets == doc.MemberEnd() || !assets->value.IsArray()) {
    throw rt::Error("Bad manifest for " + where + ": no \"assets\" list");
  }
  std::set<std::string> seen;
  size_t index = 0;
  for (const rapidjson::Value& item : assets->value.GetArray()) {
    AssetEntry entry = readEntry(item, index++, where);
    // Ids are compared as written, so "a.png" and "./a.png" may both be listed although they
    // resolve to one path. The set keeps its own copy of the id, which leaves the entry free to be
    // moved below.
    if (!seen.insert(entry.id).second) {
      throw rt::Error("Bad manifest for " + where + ": asset \"" + entry.id + "\" is listed twice");
    }
    manifest->assets.push_back(std::move(entry));
  }
  return manifest;
}

}  // namespace host
