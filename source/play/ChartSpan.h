#pragma once
// How far a chart reaches in time, and how far play lets it reach. A chart
// is data: a hold may claim any length and a note any time (10^8 ms would
// build hundreds of thousands of hold pieces at set-up), so generation stops
// where the song ends: after its last section or its last note, whichever
// is later, plus one closing bar (16 steps at the chart's starting tempo) for
// a hold on the final note, and never past the end of the song's music (or,
// without music, past MAX_SILENT_SONG_MS). Hold pieces of the whole song are
// bounded by MAX_HOLD_PIECES as well, since a fast tempo makes them short.
#include <cstdint>

#include "source/song/Song.h"

namespace beatwick {

class ChartSpan {
 public:
  // Twenty minutes: longer than any song the game ships.
  static constexpr double MAX_SILENT_SONG_MS = 20 * 60 * 1000.0;
  // Twice what a four-minute song held from end to end on both sides at
  // 200 bpm needs (6,400 pieces).
  static constexpr int64_t MAX_HOLD_PIECES = 12'800;

  // The end of the last section in ms, each section as long as its steps at
  // the tempo in force (a section's own tempo when it changes it).
  static double length(const Song& song);
  // The later of `length` and the last note's time, in chart time.
  static double end(const Song& song);
  // One bar (16 steps) at the starting tempo; 0 without a usable tempo.
  static double bar(const Song& song);
  // Where play ends its notes and holds: `end` plus one bar, no later than
  // the music's length in ms (`musicLength`), or MAX_SILENT_SONG_MS when the
  // song has no music (`musicLength` 0).
  static double playLimit(const Song& song, double musicLength);
  // The hold cut so that it ends by `limit`: never negative, and 0 when it
  // is not a finite number.
  static double boundedSustain(double strumTime, double sustain, double limit);
};

}  // namespace beatwick
