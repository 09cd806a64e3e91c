/*
 * Moves sightings from the shared ring into a history only the consumer touches, then looks them
 * up by exact clock value. Release stores pair with acquire loads, so a slot's contents are
 * visible before its index.
 */
#include "host/MixSightings.h"

#include <algorithm>

namespace host {

bool MixSightings::push(int64_t clockNs, double atMs) {
  const uint32_t written = written_.load(std::memory_order_relaxed);
  // Unsigned subtraction stays right across the wrap: written 2 less taken 4294967294 gives 4
  // waiting.
  if (written - taken_.load(std::memory_order_acquire) >= kRingSize) return false;
  ring_[written % kRingSize] = {clockNs, atMs};
  written_.store(written + 1, std::memory_order_release);
  return true;
}

void MixSightings::drain() {
  const uint32_t written = written_.load(std::memory_order_acquire);
  uint32_t taken = taken_.load(std::memory_order_relaxed);
  for (; taken != written; ++taken) {
    recent_[recentNext_] = ring_[taken % kRingSize];
    recentNext_ = (recentNext_ + 1) % kRecent;
    recentCount_ = std::min(recentCount_ + 1, kRecent);
  }
  taken_.store(taken, std::memory_order_release);
}

double MixSightings::seenAtMs(int64_t clockNs, double readAtMs) {
  drain();
  for (int i = 0; i < recentCount_; ++i) {
    if (recent_[i].clockNs == clockNs) return std::min(recent_[i].atMs, readAtMs);
  }
  return readAtMs;
}

void MixSightings::forget() {
  // Drained first, so sightings still in the ring are dropped too.
  drain();
  recentCount_ = 0;
  recentNext_ = 0;
}

}  // namespace host
