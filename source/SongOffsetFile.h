#pragma once
// The per-song audio offset, kept as the name of an empty file in the song's
// data folder on disk: "assets/data/<song folder>/<offset>.offset" (the
// offset written as "%.15g"). The pause menu renames the file to change it.
//
// A name whose part before ".off" is not a number is passed over, so a stray
// file cannot turn every note time into not-a-number; a song without a file
// plays at offset 0 and gets a "0.offset".
#include <optional>
#include <string>

namespace beatwick {

class SongOffsetFile {
 public:
  SongOffsetFile() = delete;

  // Folder the "assets/data/..." folders are looked up in ("" = working directory).
  static std::string root;

  // "assets/data/<folder of song>/" below the root; throws rt::Error for a
  // song name that could leave the data folder.
  static std::string folderOf(const std::string& song);
  // The offset a file name carries, or none when it is not an offset file or
  // its name does not start with a number.
  static std::optional<double> parseName(const std::string& name);
  static std::string nameFor(double offset);
  // Reads the song's offset; when the folder holds no offset file, writes an
  // empty "0.offset" and returns 0. A missing folder is logged and reads 0.
  static double readOrCreate(const std::string& song);
};

}  // namespace beatwick
