/*
 * Measures a chart in milliseconds from its sections and notes, then derives the limit that play
 * puts on notes and holds. The results build on each other: length feeds end, and end plus bar
 * feeds playLimit.
 */
#include "source/play/ChartSpan.h"

#include <algorithm>
#include <cmath>

namespace beatwick {

namespace {

bool usableTempo(double bpm) { return bpm > 0 && std::isfinite(bpm); }

// A beat is 60000 / bpm and a step a quarter of it: 125 ms at 120 bpm.
double stepLength(double bpm) { return 60000.0 / bpm / 4; }

}  // namespace

double ChartSpan::length(const Song& song) {
  double bpm = song.bpm;
  double total = 0;
  for (const Section& section : song.notes) {
    // An unusable section tempo is ignored, so the earlier tempo stays in force.
    if (section.changeBPM && section.bpm && usableTempo(*section.bpm)) bpm = *section.bpm;
    // A tempo that is not a positive number gives no time to its sections.
    if (!usableTempo(bpm) || section.lengthInSteps <= 0) continue;
    total += section.lengthInSteps * stepLength(bpm);
  }
  return total;
}

double ChartSpan::end(const Song& song) {
  double last = length(song);
  for (const Section& section : song.notes) {
    for (const SectionNote& note : section.sectionNotes) {
      if (std::isfinite(note.strumTime)) last = std::max(last, note.strumTime);
    }
  }
  return last;
}

double ChartSpan::bar(const Song& song) { return usableTempo(song.bpm) ? 16 * stepLength(song.bpm) : 0; }

double ChartSpan::playLimit(const Song& song, double musicLength) {
  const double ceiling = musicLength > 0 && std::isfinite(musicLength) ? musicLength : MAX_SILENT_SONG_MS;
  return std::min(end(song) + bar(song), ceiling);
}

double ChartSpan::boundedSustain(double strumTime, double sustain, double limit) {
  if (!std::isfinite(sustain) || !(sustain > 0)) return 0;
  // A hold of 800 at 1000 with a limit of 1500 is cut to 500; a note past the limit gets 0.
  return std::clamp(limit - strumTime, 0.0, sustain);
}

}  // namespace beatwick
