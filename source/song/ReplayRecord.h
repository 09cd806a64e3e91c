#pragma once
// What a replay file holds: the song (lower case), difficulty, scroll
// settings, the strum times of the player's hit notes (2 decimals, in hit
// order), the writer's format version, when it was made and whether bot play
// played it (two replays of one song are otherwise told apart by their date
// alone). A new record has these initial values; a file read back keeps them
// for any key it lacks.
#include <cstdint>
#include <optional>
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
  // Unknown for files written before it was kept.
  std::optional<bool> botPlay;
};

}  // namespace beatwick
