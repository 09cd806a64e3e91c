#pragma once
// The song's position and the host time it was taken at, so that any moment
// on the host's clock (a key press stamped by the platform) has a song time.
//
// While the music plays the position is the music's heard position (the
// mixer's sample offset less the output latency, carried forward between
// the mixer's steps by the playback's own clock): it is read, never summed
// from frame times, so no frame is counted twice, and it is held rather
// than moved backwards. Where there is no music (the count-in, a song
// without audio) it runs on the host's monotonic clock. A re-sync (the
// music jumped) is the one move that may go backwards.
//
// Host times are milliseconds on the application's clock
// (`host::Application::timeMs`); NaN means "no host clock" (a game stepped
// by hand), and the position then moves by the step's length instead.
#include <limits>

namespace beatwick {

class SongClock {
 public:
  // The most one reading adds to a clock that runs on its own: a pause, a
  // lost focus or a stalled frame must not make the count-in jump.
  static constexpr double kLongestFreeStepMs = 100;
  static constexpr double kNoTime = std::numeric_limits<double>::quiet_NaN();

  // From `positionMs` on, at host time `nowMs`.
  void start(double positionMs, double nowMs);
  // The position at `nowMs` with no music to follow: the host time since the
  // last reading is added (at most kLongestFreeStepMs), or `stepMs` without
  // a host clock.
  double runFree(double nowMs, double stepMs);
  // The position at `nowMs` of music heard at `musicMs`: the music's, but
  // never behind the last reading.
  double follow(double musicMs, double nowMs);
  // The music jumped (a seek, a resume, a stall): its position is taken as
  // it is, backwards too.
  double seek(double musicMs, double nowMs);
  // Stops the count until the next reading, which starts again from its own
  // time (a pause).
  void hold() { held_ = true; }

  double position() const { return position_; }
  double takenAtMs() const { return takenAtMs_; }
  // The song time at host time `atMs` (before or after the last reading),
  // on the last reading; the position itself when either time is unknown.
  double songTimeAt(double atMs) const;

 private:
  void take(double positionMs, double nowMs);

  double position_ = 0;
  double takenAtMs_ = kNoTime;
  bool held_ = false;
};

}  // namespace beatwick
