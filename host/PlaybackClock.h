#pragma once
// Turns the position an audio device reports into a smooth playback position.
//
// Devices advance a source's offset once per mixer period (~20 ms), so the
// reported position is a staircase: read every frame, it would jitter by a
// whole period. This clock runs on the wall clock instead and uses the
// staircase only to keep in line with it:
//
// - The line is the lag of the heard position behind the wall clock. A step
//   read at wall time t happened at t or before, so every read bounds the lag
//   from above; the line is the lower edge of the recent bounds (see
//   LagEnvelope), which rests on the steps dated where they really happened
//   (the reads that came soonest after them) and follows a device clock
//   running a little slower or faster than the wall clock. Until there are
//   enough of them it is the tightest bound seen, loosening slowly.
// - A device that falls behind the line by more than two periods (plus
//   slack: a step seen late on a mixer running late) stopped advancing (a starved mixer, an underrun): the line restarts from
//   that read. A step back, or a step ahead of the line by more than that,
//   is a jump of playback (a loop, a seek): the position takes it at once.
// - Otherwise the position never goes backwards: a correction of the line is
//   glided in, by running slower or faster until the position meets it.
// - Until the device first steps after a start the position runs on from
//   its first reading, which lies before the start by the latency: a sound
//   started that far ahead of a moment is heard at it.
#include "host/LagEnvelope.h"

namespace host {

class PlaybackClock {
 public:
  static constexpr double kSlackMs = 10.0;
  // How fast the line's bound loosens, and the most its edge may slope: 0.5
  // ms a second, as far as a sound card's clock drifts from the host's.
  static constexpr double kAgingPerMs = 0.0005;
  // The time a correction of the line takes to be glided in (to 1/e).
  static constexpr double kGlideMs = 40.0;

  void reset(double startMs);
  // The position now, given the device's position `heardMs` read at wall
  // time `nowMs`, for a device that steps every `periodMs`.
  double update(double heardMs, double nowMs, double periodMs) { return update(heardMs, nowMs, periodMs, nowMs); }
  // The same, for a step known to have been reached by `stepSeenMs` (at
  // most `nowMs`): another reader saw the mix that brought it sooner.
  double update(double heardMs, double nowMs, double periodMs, double stepSeenMs);

 private:
  double beforeFirstStep(double heardMs, double nowMs);
  // Moves the line's lag to `lagMs` at `nowMs` and the position to `positionMs`.
  void restart(double lagMs, double nowMs, double positionMs);
  double glide(double targetMs, double nowMs);
  // The line's lag at `nowMs`.
  double lineAt(double nowMs) const;
  // A step first read at `nowMs`, `lagMs` behind it.
  void sight(double lagMs, double nowMs);
  // The line starts again from one read.
  void restartLine(double lagMs, double nowMs);

  bool stepped_ = false;
  bool read_ = false;
  double firstHeardMs_ = 0;
  double firstReadMs_ = 0;
  // The line: the wall time minus the heard position; the tightest bound
  // and when it was seen, and the edge of the recent ones.
  double lagMs_ = 0;
  double lagAtMs_ = 0;
  LagEnvelope envelope_{kAgingPerMs};
  double lastHeardMs_ = 0;
  double lastReadMs_ = 0;
  double lastReturnedMs_ = 0;
  double lastTargetMs_ = 0;
};

}  // namespace host
