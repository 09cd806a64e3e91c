#pragma once
// The OpenAL output device and context, opened on first use, and the list of
// sources that are playing. `update` runs once per frame on the main thread
// (the application calls it before its update event): it keeps streams fed
// and delivers completions.
//
// When no device can be opened the game still runs: `isAvailable` is false
// and sounds play silently on the clock (they move, loop and complete), so
// whatever waits for a sound to end is not left waiting.
#include <cstdint>
#include <memory>
#include <vector>

#include "host/MixSighter.h"
#include "host/MixSightings.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace host {

class AudioSource;

class AudioDevice {
 public:
  static AudioDevice& instance();
  // Runs `update` on the device when it has been opened.
  static void updateIfOpen();
  // Reads the position of every sound playing on the device when it has
  // been opened, so that their clocks see the mixer's steps soon after they
  // happen (between frames too); false when nothing plays.
  static bool sightIfOpen();

  bool isAvailable() const { return context_ != nullptr; }
  // Whether the source-latency extension is there for precise positions.
  bool hasSourceLatency() const { return hasSourceLatency_; }
  int outputRate() const { return outputRate_; }
  // How often the mixer advances the sources' offsets.
  double mixPeriodMs() const { return mixPeriodMs_; }
  // How long after its mix a sound is heard, as the sources last read it (0
  // until one was read): what a sound started now must be ahead by to be
  // heard at a given moment.
  double outputLatencyMs() const { return outputLatencyMs_; }
  void noteOutputLatency(double ms) { outputLatencyMs_ = ms; }

  void update();
  bool sight() const;
  // Whether the device's clock can be read (with each source's position).
  bool hasDeviceClock() const { return hasDeviceClock_; }
  // When the mix that brought the device clock to `clockNs` was first seen
  // (wall time, as the sources read it); `readAtMs` when not sooner. While
  // anything plays on the device a thread watches its clock for this.
  double mixSeenAtMs(int64_t clockNs, double readAtMs);
  // Whether that thread runs.
  bool watchingMixes() const { return mixSighter_.running(); }
  // How many positions read so far were dated by the thread's sooner
  // sighting of their mix.
  int64_t positionsDatedSooner() const { return datedSooner_; }

  // Playing sources register themselves; the device never owns them.
  void add(AudioSource* source);
  void remove(AudioSource* source);
  int activeCount() const;

 private:
  AudioDevice();
  ~AudioDevice();

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  bool hasSourceLatency_ = false;
  int outputRate_ = 0;
  double mixPeriodMs_ = 25;
  double outputLatencyMs_ = 0;
  std::vector<AudioSource*> sources_;
  int updating_ = 0;
  bool hasDeviceClock_ = false;
  int64_t datedSooner_ = 0;
  // Declared after what they read, so that the thread is joined first.
  MixSightings mixSightings_;
  std::unique_ptr<MixSighter::Device> clockReader_;
  MixSighter mixSighter_;
};

}  // namespace host
