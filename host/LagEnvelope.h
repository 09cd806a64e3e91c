#pragma once
// The lower edge of a clock's sightings of a device's steps.
//
// A sighting is the wall time a step was first read at less the position
// the step reached: the step happened then or before, so each sighting
// bounds the device's lag from above, by however long the step waited to be
// read (the reads come once a frame) and however late its mix ran. The
// device's own schedule is a line below every sighting, straight but for
// the drift of the device's clock against the host's.
//
// The line is the edge of the sightings' lower hull under the middle of the
// recent ones, carried on to the time asked for: it rests on the sightings
// that came soonest after their steps wherever they fall in the window, so
// it is as tight as the soonest of them, and it takes the drift from them
// instead of assuming the largest one (a bound that loosens at a fixed rate
// lies behind by that rate times the time since its last tight sighting).
// Its slope is held within the drift a device may have.
#include <array>

namespace host {

class LagEnvelope {
 public:
  // About twelve seconds of 23 ms mixes: enough that a mixer whose lateness
  // wanders across its period has come by on time a few times.
  static constexpr int kSightings = 512;
  // Below this a hull says little: no line yet.
  static constexpr int kFewest = 32;

  explicit LagEnvelope(double mostSlope) : mostSlope_(mostSlope) {}

  void clear() { count_ = 0; }
  void add(double atMs, double lagMs);
  bool ready() const { return count_ >= kFewest; }
  // The line's lag at `atMs` (only when ready).
  double at(double atMs) const { return lineLagMs_ + slope_ * (atMs - lineAtMs_); }

 private:
  struct Sighting {
    double atMs;
    double lagMs;
  };
  const Sighting& sighting(int k) const { return sightings_[(next_ - count_ + k + kSightings) % kSightings]; }
  // Builds the lower hull of the sightings (oldest first) into hull_.
  int buildHull();
  void fit();

  double mostSlope_;
  std::array<Sighting, kSightings> sightings_{};
  std::array<int, kSightings> hull_{};
  int count_ = 0;
  int next_ = 0;
  double lineAtMs_ = 0;
  double lineLagMs_ = 0;
  double slope_ = 0;
};

}  // namespace host
