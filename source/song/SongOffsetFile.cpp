#include "source/song/SongOffsetFile.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/LocalStore.h"
#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/SafePath.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/shell/Paths.h"

namespace beatwick {

std::string SongOffsetFile::root;

namespace {

std::string dataFolderBelow(const std::string& base, const std::string& song) {
  const std::string relative = "assets/data/" + Paths::songFolder(song) + "/";
  return base.empty() ? relative : rt::SafePath::join(base, relative) + "/";
}

// The offset of the first marker in the folder, if it holds one.
std::optional<double> markerIn(const std::string& folder) {
  if (!rt::File::isDirectory(folder)) return std::nullopt;
  for (const std::string& entry : rt::File::readDirectory(folder)) {
    const std::string path = folder + entry;
    if (rt::File::isDirectory(path)) continue;
    if (auto offset = SongOffsetFile::parseName(entry)) {
      RT_TRACE("Found offset file: " + path);
      return offset;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string SongOffsetFile::folderOf(const std::string& song) { return dataFolderBelow(root, song); }

std::string SongOffsetFile::userFolderOf(const std::string& song) {
  return dataFolderBelow(host::LocalStore::root(), song);
}

std::optional<double> SongOffsetFile::parseName(const std::string& name) {
  // Only a name this game writes is a marker: the offset in its written form
  // ("0", "-20", "12.5") and ".offset". Anything looser ("+1e3.offset",
  // "0offse.offset", "007.offset") would be taken for a marker that a later
  // change cannot find by name, leaving two markers behind.
  const std::string_view extension = kExtension;
  if (name.size() <= extension.size() || !name.ends_with(extension)) return std::nullopt;
  const std::string number = name.substr(0, name.size() - extension.size());
  if (number.find_first_not_of("-.0123456789") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  if (end != number.c_str() + number.size() || !std::isfinite(value) || nameFor(value) != name) return std::nullopt;
  return value;
}

std::string SongOffsetFile::nameFor(double offset) {
  return rt::Std::string(rt::Dynamic(offset)) + kExtension;
}

double SongOffsetFile::readOrCreate(const std::string& song) {
  const std::string userFolder = userFolderOf(song);
  const std::string packFolder = folderOf(song);
  if (auto offset = markerIn(userFolder)) return *offset;
  if (auto offset = markerIn(packFolder)) return *offset;
  if (!rt::File::isDirectory(packFolder) && !rt::File::isDirectory(userFolder)) {
    RT_TRACE("No song data folder for the offset file: " + packFolder);
    return 0;
  }
  RT_TRACE("Offset file not found. Creating one @: " + userFolder);
  try {
    rt::File::createDirectory(userFolder);
    rt::File::saveContent(userFolder + nameFor(0), "");
  } catch (const rt::Error& error) {
    RT_TRACE("Could not write the offset file: " + error.message());
  }
  return 0;
}

void SongOffsetFile::move(const std::string& song, double from, double to) {
  namespace fs = std::filesystem;
  const std::string folder = userFolderOf(song);
  const std::string source = rt::SafePath::join(folder, nameFor(from));
  const std::string target = rt::SafePath::join(folder, nameFor(to));
  std::error_code error;
  if (fs::symlink_status(source, error).type() == fs::file_type::regular) {
    fs::rename(source, target, error);
    if (error) throw rt::Error("Could not rename " + source + " to " + target + ": " + error.message());
    return;
  }
  // The marker is the pack's (never changed) or went missing while paused:
  // the new one is written to the user's folder.
  if (!rt::File::isDirectory(folderOf(song)) && !rt::File::isDirectory(folder)) {
    throw rt::Error("No song data folder " + folderOf(song));
  }
  rt::File::createDirectory(folder);
  rt::File::saveContent(target, "");
}

}  // namespace beatwick
