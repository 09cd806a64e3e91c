#include "host/MixSighter.h"

#include <chrono>

namespace host {

void MixSighter::start(Device& device, MixSightings& sightings) {
  if (running()) return;
  stopping_ = false;
  thread_ = std::thread([this, &device, &sightings] { run(device, sightings); });
}

void MixSighter::stop() {
  if (!running()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool MixSighter::readOnce(Device& device, MixSightings& sightings, int64_t& lastNs, bool& seen) {
  int64_t clock = 0;
  if (!device.clockNs(clock)) return false;
  // The first value read was reached some time before: its moment is
  // unknown and it is not handed on.
  const bool moved = seen && clock != lastNs;
  seen = true;
  lastNs = clock;
  if (!moved) return false;
  // The time is read after the clock: the mix happened before both.
  return sightings.push(clock, device.nowMs());
}

void MixSighter::run(Device& device, MixSightings& sightings) {
  int64_t lastNs = 0;
  bool seen = false;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    readOnce(device, sightings, lastNs, seen);
    lock.lock();
    wake_.wait_for(lock, std::chrono::microseconds(kReadEveryUs), [this] { return stopping_; });
  }
}

}  // namespace host
