#pragma once
// The settings song play reads, taken from the save in one go (once per
// frame), so the hot paths do not look keys up note by note.
#include <cstdint>

namespace beatwick {

class Song;

struct PlaySettings {
  bool downscroll = false;
  bool botplay = false;
  bool cpuStrums = false;
  bool ghost = false;
  bool accuracyDisplay = false;
  bool npsDisplay = false;
  bool resetButton = false;
  bool songPosition = false;
  double scrollSpeed = 0;  // the stored value; 0 when absent
  double accuracyMod = 0;
  double offset = 0;

  static PlaySettings read();

  // The speed notes scroll at: the player's scroll speed when one other than
  // 1 is chosen, else the chart's. An absent or non-positive setting would
  // freeze or reverse every note, so it also falls back to the chart's speed.
  double noteSpeed(const Song* song) const;
  // noteSpeed rounded to two decimals, as the scrolling uses it.
  double roundedNoteSpeed(const Song* song) const;
};

}  // namespace beatwick
