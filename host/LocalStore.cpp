#include "host/LocalStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "host/Application.h"
#include "host/AssetPath.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/SafePath.h"
#include "runtime/UserError.h"

namespace host {

namespace {

constexpr const char kRefusedCharacters[] = " ~%&\\;:\"',<>?#/";
constexpr const char kExtension[] = ".json";
// A file name may have at most 255 bytes; the atomic write's temporary file
// adds ".tmp-XXXXXX" to the store's file name.
constexpr size_t kMaxNameBytes = 255 - (sizeof(kExtension) - 1) - (sizeof(".tmp-XXXXXX") - 1);

std::string& explicitRoot() {
  static std::string root;
  return root;
}

std::string metaOr(const char* key, const char* fallback) {
  Application* app = Application::current();
  if (!app) return fallback;
  auto it = app->meta().find(key);
  return it == app->meta().end() || it->second.empty() ? fallback : it->second;
}

// HOME, else the home folder the user database gives for this user (what
// the system's own tools fall back to); empty when neither is known.
std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "";
}

// $XDG_DATA_HOME, else ~/.local/share. Saved data never lands in the working
// folder: with no home folder at all, there is nowhere to keep it.
std::string userDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return xdg;
  const std::string home = homeFolder();
  if (home.empty()) {
    throw rt::UserError(
        "The game cannot find a folder for its saved data: HOME is not set and this user has no home folder. "
        "Set HOME or XDG_DATA_HOME and start the game again.");
  }
  return home + "/.local/share";
}

// Company and file names become folder names: keep them to one level.
std::string folderName(const std::string& name) {
  auto safe = rt::SafePath::normalize(name);
  if (!safe || safe->find('/') != std::string::npos) return "beatwick";
  return *safe;
}

}  // namespace

std::string LocalStore::defaultRoot(const std::string& company, const std::string& file) {
  return userDataFolder() + "/" + folderName(company) + "/" + folderName(file);
}

std::string LocalStore::root() {
  if (!explicitRoot().empty()) return explicitRoot();
  return defaultRoot(metaOr("company", "beatwick"), metaOr("file", "beatwick"));
}

void LocalStore::setRoot(const std::string& root) { explicitRoot() = root; }

bool LocalStore::isValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    if (control || std::string_view(kRefusedCharacters).find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string LocalStore::pathFor(const std::string& name, const std::string& localPath) {
  if (!isValidName(name)) throw rt::Error("Refused store name: \"" + name + "\"");
  std::string folder = root();
  if (!localPath.empty()) {
    auto safe = rt::SafePath::normalize(localPath);
    if (!safe) throw rt::Error("Refused store path: \"" + localPath + "\"");
    folder = AssetPath::join(folder, *safe);
  }
  return AssetPath::join(folder, name + kExtension);
}

std::optional<std::string> LocalStore::read(const std::string& path) {
  if (!rt::File::exists(path)) return std::nullopt;
  return rt::File::getContent(path);
}

void LocalStore::write(const std::string& path, const std::string& content) {
  std::string folder = AssetPath::folderOf(path);
  if (!folder.empty()) rt::File::createDirectory(folder);
  rt::File::saveContent(path, content);
}

void LocalStore::remove(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

std::string LocalStore::setAside(const std::string& path) {
  // Dated, so the player can tell when the damage was found and several
  // damaged copies never overwrite one another.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d-%H%M%S", &local);
  const std::string base = path + ".corrupt-" + date;
  std::string target = base;
  for (int n = 1; std::filesystem::exists(target); ++n) target = base + "-" + std::to_string(n);
  std::error_code error;
  std::filesystem::rename(path, target, error);
  if (error) throw rt::Error("Cannot set aside " + path + ": " + error.message());
  return target;
}

}  // namespace host
