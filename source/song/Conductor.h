#pragma once
// The music clock: the tempo in force with the beat and step lengths derived
// from it, the position of the music, the tempo map of the loaded chart, and
// the hit window taken from the "frames" setting. Static only; all of it is
// main-thread state.
//
// A beat is a quarter note and a step a quarter of a beat, so a 16-step
// section is 4 beats. Song time is in milliseconds from the start of the song.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "source/song/BpmChange.h"
#include "source/song/SongClock.h"

namespace beatwick {

class Song;

class Conductor {
 public:
  static double bpm;
  static double crochet;      // ms per beat
  static double stepCrochet;  // ms per step
  static double songPosition;
  static double lastSongPos;
  static int32_t safeFrames;
  static double safeZoneOffset;  // half-width of the hit window, ms
  static double timeScale;       // safeZoneOffset / 166: scales every timing window
  static std::vector<BpmChange> bpmChangeMap;
  // The play's song clock (the music's heard position, or the host's clock
  // where there is no music); the play copies its position into
  // `songPosition` at every reading.
  static SongClock clock;
  // Replaces the host's clock (tests drive it by hand); empty: the
  // application's clock, or none without an application or with a manual
  // one (the song clock then moves by each step's length).
  static std::function<double()> hostClock;

  // Replaces the application's measure of how long after its update a frame
  // reaches the screen (tests set it); empty: the application's.
  static std::function<double()> shownLead;

  // Milliseconds on the host's clock now; NaN without one.
  static double hostNowMs();
  // How long after the clock's reading the frame being drawn is seen: the
  // application's measure (0 without an application or on a manual clock).
  static double shownLeadMs();
  // A frame seen `frameLeadMs` after its start (`frameStartMs`), on a clock
  // read at `readAtMs` in its update, is seen that much less after the
  // reading (never before it); a reading from before the frame (NaN, an
  // earlier frame's) leaves the frame's own lead.
  static double leadAfterReading(double frameLeadMs, double frameStartMs, double readAtMs);
  // The song time of a moment on the host's clock (a press's own time):
  // on the clock's last reading while `songPosition` is the clock's, else
  // `songPosition` itself; NaN gives `songPosition`.
  static double songTimeAt(double hostMs);

  // The start-up values (tempo 100, 10 safe frames, empty tempo map).
  static void initStatics();

  // Takes a new tempo. A tempo that is 0, negative or not finite would make
  // the beat length meaningless, so it is refused with a diagnostic line and
  // the tempo in force stays; returns whether the tempo was taken.
  static bool changeBPM(double newBpm);
  // Rebuilds the tempo map from the chart's sections; leaves `bpm` alone.
  static void mapBPMChanges(const Song& song);
  // Reads the "frames" setting into the hit-window fields.
  static void recalculateTimings();

  // The last tempo change at or before `position` (all zeros when none).
  static BpmChange lastChangeAt(double position);
  // The step at `position`: the step of the last tempo change at or before
  // it, plus the whole steps since that change at the current step length.
  static int32_t stepAt(double position);
  // The beat of that step (floor(step / 4)).
  static int32_t beatAt(double position);

  static std::string describeMap();

  static constexpr double kDefaultSafeZone = 166;
};

}  // namespace beatwick
