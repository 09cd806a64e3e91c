#pragma once
// A recorded play-through: which of the player's notes were hit, so that the
// play can be shown again. Files live in the replay folder of the user's data
// folder, "replay-<song>-time<ms since 1970>.vestoReplay", one compact JSON
// object each. Names that come from data are checked: nothing is read or
// written outside the replay folder.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"
#include "source/song/ReplayRecord.h"

namespace beatwick {

class Song;

class Replay : public rt::Object {
 public:
  static constexpr const char* version = "1.0";
  static constexpr const char* kExtension = ".vestoReplay";

  // A replay of `path` (a file name in the replay folder; "na" for a new
  // recording) holding a new record stamped with the current time.
  explicit Replay(std::string path);
  // Makes the class reachable by name (ReplayReflection.cpp).
  static void registerClass();

  // The writable folder replays go to.
  static std::string folder();
  // "replay-<song>-time<ms>.vestoReplay"; throws rt::Error for a song name
  // that could name a path (a separator, NUL, "." or "..").
  static std::string fileNameFor(const std::string& song, int64_t timeMs);

  // Writes a replay of `song` at `difficulty` with the hit notes' times,
  // atomically, creating the folder when missing. Returns the file's path;
  // on failure the reason is written as a diagnostic line and "" is returned,
  // so the end of the song goes on.
  std::string SaveReplay(const std::vector<double>& notes, const Song& song, int32_t difficulty);
  // Reads `path` from the replay folder into `replay`. On failure writes
  // "failed!" and the reason, keeps `replay` as it was, remembers the reason
  // in `loadError` and returns false.
  bool LoadFromJSON();
  // Loads a replay file; throws rt::Error naming the file and the reason when
  // it is missing, damaged or outside the replay folder.
  static rt::Ref<Replay> LoadReplay(const std::string& path);

  std::string path;
  ReplayRecord replay;
  std::string loadError;

 private:
  static std::string currentTimestamp();
};

}  // namespace beatwick
