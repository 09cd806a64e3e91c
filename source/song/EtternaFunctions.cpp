/*
 * Computes accuracy points for single hits and counts a chart's note entries. The curve in wife3
 * is built from three pieces, with erf supplying the middle one. The counting methods walk the
 * sections separately and share no state with the curve.
 */
#include "source/song/EtternaFunctions.h"

#include <cmath>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Trace.h"
#include "source/song/Song.h"

namespace beatwick {

namespace {

constexpr double kPerfectWithin = 5;  // ms at time scale 1
constexpr double kZeroPoint = 65;
constexpr double kCurveWidth = 22.7;
constexpr double kLimit = 180;
constexpr double kMissWeight = -5.5;

std::string describeNote(const SectionNote& note) {
  return std::string("[") + rt::Dynamic(note.strumTime).toString() + "," + std::to_string(note.noteData) + "," +
         rt::Dynamic(note.sustainLength).toString() + "]";
}

}  // namespace

// The approximation holds for x >= 0 only, so the sign is taken off first and put back at the end,
// using erf(-x) = -erf(x).
double EtternaFunctions::erf(double x) {
  double sign = x < 0 ? -1 : 1;
  x = std::fabs(x);
  double t = 1 / (1 + p * x);
  double y = 1 - ((((a5 * t + a4) * t + a3) * t + a2) * t + a1) * t * std::exp(-x * x);
  return sign * y;
}

double EtternaFunctions::wife3(double timingError, double ts) {
  double r = std::pow(ts, 0.75);
  if (timingError <= kPerfectWithin * ts) return 1;
  double zero = kZeroPoint * r;
  // At ts 1 an error of 42.3 ms gives (65 - 42.3) / 22.7 = 1, and erf(1) is about 0.84 points.
  if (timingError <= zero) return erf((zero - timingError) / (kCurveWidth * r));
  double limit = kLimit * ts;
  // Starts at 0 where the erf piece ends, so the curve has no jump there: at ts 1, 122.5 ms gives
  // 57.5 * -5.5 / 115 = -2.75.
  if (timingError <= limit) return (timingError - zero) * kMissWeight / (limit - zero);
  return kMissWeight;
}

int32_t EtternaFunctions::getNotes(const Song& song) {
  int32_t count = 0;
  for (const Section& section : song.notes) {
    for (const SectionNote& note : section.sectionNotes) {
      if (note.noteData <= 0) ++count;
    }
  }
  return count;
}

int32_t EtternaFunctions::getHolds(const Song& song) {
  int32_t count = 0;
  for (size_t index = 0; index < song.notes.size(); ++index) {
    const Section& section = song.notes[index];
    RT_TRACE("section " + std::to_string(index) + ": " + std::to_string(section.sectionNotes.size()) + " notes");
    for (const SectionNote& note : section.sectionNotes) {
      RT_TRACE(describeNote(note));
      if (note.noteData > 0) ++count;
    }
  }
  return count;
}

int32_t EtternaFunctions::getMapMaxScore(const Song& song) { return getNotes(song) * 350; }

}  // namespace beatwick
