#pragma once
// How far a chart reaches in time. A hold read from chart data may claim any
// length (10^9 ms would build millions of hold pieces at set-up), so holds
// are cut where the song ends: after its last section or its last note,
// whichever is later, plus one closing bar (16 steps at the chart's starting
// tempo) for a hold on the final note. A song without playable music ends
// there too, or when its last hold does.
#include "source/song/Song.h"

namespace beatwick {

class ChartSpan {
 public:
  // The end of the last section in ms, each section as long as its steps at
  // the tempo in force (a section's own tempo when it changes it).
  static double length(const Song& song);
  // The later of `length` and the last note's time, in chart time.
  static double end(const Song& song);
  // One bar (16 steps) at the starting tempo; 0 without a usable tempo.
  static double bar(const Song& song);
  // Where holds are cut: `end` plus one bar.
  static double holdLimit(const Song& song);
  // The hold cut so that it ends by `limit`: never negative, and 0 when it
  // is not a finite number.
  static double boundedSustain(double strumTime, double sustain, double limit);
};

}  // namespace beatwick
