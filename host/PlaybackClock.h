#pragma once
// Turns the position an audio device reports into a smooth playback position.
//
// Devices advance a source's offset once per mixer period (~20 ms), so the
// reported position is a staircase: read every frame, it would jitter by a
// whole period. This clock runs on the wall clock instead and uses the
// staircase only to keep in line with it:
//
// - Until the device reports anything past the start, the start is held (the
//   output latency).
// - Each new step is a measurement: the step happened somewhere between the
//   previous read and this one (and within the last period), so its value
//   plus the time since the middle of that window estimates the position now.
//   Measurements are averaged into the line, which removes the uncertainty of
//   the read times instead of following it.
// - A measurement further than one period (plus slack) from the line, or a
//   line running that far ahead of a device that stopped advancing, means
//   playback jumped (a loop back, a stall, an underrun): the line is reset.
// - Between resets the position never goes backwards; a small correction
//   backwards is absorbed by holding the position briefly.
namespace host {

class PlaybackClock {
 public:
  static constexpr double kSlackMs = 10.0;
  static constexpr double kSmoothing = 0.005;

  void reset(double startMs);
  // The position now, given the device's position `heardMs` read at wall
  // time `nowMs`, for a device that steps every `periodMs`.
  double update(double heardMs, double nowMs, double periodMs);

 private:
  void resync(double positionMs, double nowMs);

  double startMs_ = 0;
  bool audible_ = false;
  // The line: lineMs_ at wall time lineAtMs_, advancing in real time.
  double lineMs_ = 0;
  double lineAtMs_ = 0;
  double lastHeardMs_ = 0;
  double lastReadMs_ = 0;
  double lastReturnedMs_ = 0;
  int measurements_ = 0;  // since the last reset of the line
};

}  // namespace host
