#pragma once
// When each of the mixer's steps was first seen, handed from the thread
// that watches the device's clock (see MixSighter) to the main thread.
//
// A playback clock dates a step by the moment it first read it; read only
// from the main thread, a step that falls in a long draw or swap is dated
// that much late. The device's clock moves once per mix, so a thread reading
// it every millisecond sees every mix within about that long of it; a
// source's position comes with the device clock of its mix (one read of
// both), and this finds when that mix was first seen.
//
// One producer (the watching thread) and one consumer (the main thread):
// a fixed ring with two atomic indices, no lock and no allocation on either
// side. A full ring drops the sighting (the consumer is behind): the steps
// it dated are then dated by their own reads, as without the thread.
#include <array>
#include <atomic>
#include <cstdint>

namespace host {

class MixSightings {
 public:
  // More than a second of 20 ms mixes between two frames.
  static constexpr int kRingSize = 64;
  // The mixes the consumer remembers: a few frames' worth.
  static constexpr int kRecent = 16;

  // Producer: the device clock read `clockNs` for the first time at `atMs`.
  // False when the ring is full (the sighting is dropped).
  bool push(int64_t clockNs, double atMs);
  // Consumer: when the mix that brought the device clock to `clockNs` was
  // first seen, or `readAtMs` (the consumer's own read) when it was not
  // seen sooner.
  double seenAtMs(int64_t clockNs, double readAtMs);
  // Consumer: forgets what it remembers (a new device clock run).
  void forget();

 private:
  struct Sighting {
    int64_t clockNs = 0;
    double atMs = 0;
  };
  void drain();

  std::array<Sighting, kRingSize> ring_{};
  // Written by the producer only (next free slot) and by the consumer only
  // (next to take); each counts up and wraps.
  std::atomic<uint32_t> written_{0};
  std::atomic<uint32_t> taken_{0};
  std::array<Sighting, kRecent> recent_{};
  int recentCount_ = 0;
  int recentNext_ = 0;
};

}  // namespace host
