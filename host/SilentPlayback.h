#pragma once
// The course of a playback that nobody hears. Without an audio output a
// sound still has to move, end and loop in time, because the game keeps its
// song clock and its "finished" callbacks on it. This follows the same rules
// as a heard playback: from `startMs` to the end of the data, then `loops`
// more times from `startMs`, all by the clock the caller passes in.
namespace host {

class SilentPlayback {
 public:
  // Starts at wall time `nowMs` on data `lengthMs` long.
  void start(double startMs, double lengthMs, int loops, double nowMs);

  // The position at wall time `nowMs`; the end of the data once finished.
  double positionMs(double nowMs) const;
  bool finished(double nowMs) const;
  // Where the playback stands once it has finished.
  double endMs() const { return endMs_; }

 private:
  double startMs_ = 0;
  double endMs_ = 0;
  double startedAtMs_ = 0;
  double totalMs_ = 0;
};

}  // namespace host
