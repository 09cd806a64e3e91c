#include "host/LagEnvelope.h"

#include <algorithm>
#include <cmath>

namespace host {

void LagEnvelope::add(double atMs, double lagMs) {
  sightings_[next_] = {atMs, lagMs};
  next_ = (next_ + 1) % kSightings;
  count_ = std::min(count_ + 1, kSightings);
  if (ready()) fit();
}

int LagEnvelope::buildHull() {
  // The sightings come in time order: a monotone chain.
  int size = 0;
  for (int k = 0; k < count_; ++k) {
    const Sighting& c = sighting(k);
    while (size >= 2) {
      const Sighting& a = sighting(hull_[size - 2]);
      const Sighting& b = sighting(hull_[size - 1]);
      // b stays only when it lies below the line from a to c.
      const double turn = (b.atMs - a.atMs) * (c.lagMs - a.lagMs) - (b.lagMs - a.lagMs) * (c.atMs - a.atMs);
      if (turn > 0) break;
      --size;
    }
    hull_[size++] = k;
  }
  return size;
}

void LagEnvelope::fit() {
  const int size = buildHull();
  // The hull's edge under the middle of the window.
  const double middleMs = (sighting(0).atMs + sighting(count_ - 1).atMs) / 2;
  int edge = 0;
  while (edge + 2 < size && sighting(hull_[edge + 1]).atMs < middleMs) ++edge;
  const Sighting& a = sighting(hull_[edge]);
  const Sighting& b = sighting(hull_[std::min(edge + 1, size - 1)]);
  const double slope = b.atMs > a.atMs ? (b.lagMs - a.lagMs) / (b.atMs - a.atMs) : 0;
  if (std::abs(slope) <= mostSlope_) {
    slope_ = slope;
    lineAtMs_ = a.atMs;
    lineLagMs_ = a.lagMs;
    return;
  }
  // Steeper than a device drifts: the line of the most drift that still
  // lies below every sighting.
  slope_ = std::clamp(slope, -mostSlope_, mostSlope_);
  lineAtMs_ = sighting(0).atMs;
  lineLagMs_ = sighting(0).lagMs;
  for (int k = 1; k < count_; ++k) {
    const Sighting& s = sighting(k);
    lineLagMs_ = std::min(lineLagMs_, s.lagMs - slope_ * (s.atMs - lineAtMs_));
  }
}

}  // namespace host
