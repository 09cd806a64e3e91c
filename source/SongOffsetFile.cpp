/*
 * Looks through a song's data folder for a file name that carries an offset and creates a zero one
 * when none does. The number lives in the name alone, so reading it never opens a file. A failed
 * write is traced and the song still plays at 0.
 */
#include "source/SongOffsetFile.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Error.h"
#include "runtime/File.h"
#include "runtime/SafePath.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/Paths.h"

namespace beatwick {

std::string SongOffsetFile::root;

std::string SongOffsetFile::folderOf(const std::string& song) {
  const std::string relative = "assets/data/" + Paths::songFolder(song) + "/";
  // Both forms end in a slash, because readOrCreate appends file names directly.
  return root.empty() ? relative : rt::SafePath::join(root, relative) + "/";
}

std::optional<double> SongOffsetFile::parseName(const std::string& name) {
  constexpr std::string_view kExtension = ".offset";
  if (name.size() < kExtension.size() || name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
    return std::nullopt;
  }
  // The extension itself contains ".off", so find succeeds here: "-12.5.offset" gives "-12.5".
  const std::string number = name.substr(0, name.find(".off"));
  if (number.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // strtod stops at the first character that does not fit, so "12ms" reads as 12; "nan" and "inf"
  // parse but are refused as not finite.
  if (end == number.c_str() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string SongOffsetFile::nameFor(double offset) {
  return rt::Std::string(rt::Dynamic(offset)) + ".offset";
}

double SongOffsetFile::readOrCreate(const std::string& song) {
  const std::string folder = folderOf(song);
  if (!rt::File::isDirectory(folder)) {
    RT_TRACE("No song data folder for the offset file: " + folder);
    return 0;
  }
  // The first name that parses wins, in the order readDirectory returns them.
  for (const std::string& entry : rt::File::readDirectory(folder)) {
    const std::string path = folder + entry;
    if (rt::File::isDirectory(path)) continue;
    if (auto offset = parseName(entry)) {
      RT_TRACE("Found offset file: " + path);
      return *offset;
    }
  }
  RT_TRACE("Offset file not found. Creating one @: " + folder);
  try {
    rt::File::saveContent(folder + nameFor(0), "");
  } catch (const rt::Error& error) {
    RT_TRACE("Could not write the offset file: " + error.message());
  }
  return 0;
}

}  // namespace beatwick
