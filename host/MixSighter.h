#pragma once
// A thread that watches the device's clock while something plays and hands
// the moment it first sees each new value (each mix) to a MixSightings.
//
// It reads the device only, never a source: a source stopped or deleted on
// the main thread meanwhile is none of its business, and the main thread
// pairs each source's position with the device clock of its mix itself.
// `stop` joins the thread; the device must not close before it returns.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/MixSightings.h"

namespace host {

class MixSighter {
 public:
  static constexpr int kReadEveryUs = 1000;

  // What the thread reads; called on the thread only.
  class Device {
   public:
    virtual ~Device() = default;
    // The device clock (ns); false when it cannot be read.
    virtual bool clockNs(int64_t& out) = 0;
    virtual double nowMs() = 0;
  };

  MixSighter() = default;
  MixSighter(const MixSighter&) = delete;
  MixSighter& operator=(const MixSighter&) = delete;
  ~MixSighter() { stop(); }

  // Starts the thread unless it runs. `device` and `sightings` must outlive
  // the next `stop`.
  void start(Device& device, MixSightings& sightings);
  void stop();
  bool running() const { return thread_.joinable(); }

  // One read: pushes the clock when it moved since `lastNs`, the value of
  // the previous read (`seen`: there was one); updates both. True when it
  // pushed.
  static bool readOnce(Device& device, MixSightings& sightings, int64_t& lastNs, bool& seen);

 private:
  void run(Device& device, MixSightings& sightings);

  std::thread thread_;
  // The thread's pause between reads ends at once on a stop, so that
  // stopping (on the main thread, when the last sound ends) waits for no
  // pause; the lock is taken only there and by the thread.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace host
