#pragma once
// What a replay file holds: the song (lower case), difficulty, scroll
// settings, the strum times of the player's hit notes (2 decimals, in hit
// order), the writer's format version and when it was made. A new record has
// these initial values; a file read back keeps them for any key it lacks.
#include <cstdint>
#include <string>
#include <vector>

namespace beatwick {

struct ReplayRecord {
  std::string songName = "Wobbet";
  int32_t songDiff = 1;
  double noteSpeed = 1.5;
  bool isDownscroll = false;
  std::vector<double> songNotes;
  std::string replayGameVer = "1.0";
  std::string timestamp;  // local time, "YYYY-MM-DD HH:MM:SS"
};

}  // namespace beatwick
