#pragma once
// The per-song audio offset, kept as the name of an empty file in the song's
// data folder: "assets/data/<song folder>/<offset>.offset" (the offset written
// as "%.15g"). The pause menu renames the file to change it.
//
// The install may be read-only, so markers are written below the user's data
// folder (the platform store's root) with the same relative names; reading
// looks there first and then in the installed pack, whose markers are only
// ever read.
//
// A name whose part before ".off" is not a number is passed over, so a stray
// file cannot turn every note time into not-a-number; a song without a file
// plays at offset 0 and gets a "0.offset".
#include <optional>
#include <string>

namespace beatwick {

class SongOffsetFile {
 public:
  static constexpr const char* kExtension = ".offset";
  SongOffsetFile() = delete;

  // Folder the pack's "assets/data/..." folders are looked up in ("" = working directory).
  static std::string root;

  // "assets/data/<folder of song>/" below the pack's root; throws rt::Error
  // for a song name that could leave the data folder.
  static std::string folderOf(const std::string& song);
  // The same relative folder below the user's data folder, where markers are written.
  static std::string userFolderOf(const std::string& song);
  // The offset a marker's name carries, or none unless the name is exactly
  // what nameFor writes for some offset ("-3.offset", "12.5.offset").
  static std::optional<double> parseName(const std::string& name);
  static std::string nameFor(double offset);
  // Reads the song's offset (the user's marker, else the pack's); when
  // neither has one, writes an empty "0.offset" to the user's folder and
  // returns 0. A song with a data folder in neither place is logged and reads 0.
  static double readOrCreate(const std::string& song);
  // Changes the song's marker from `from` to `to` in the user's folder: its
  // marker there is renamed, else the new one is written (shadowing the
  // pack's). Throws rt::Error when that fails.
  static void move(const std::string& song, double from, double to);
};

}  // namespace beatwick
