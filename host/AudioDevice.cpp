/*
 * Opens the default OpenAL output and drives the registered sources from update. The constructor
 * finds out what the device offers, and on failure leaves the context null, so isAvailable reports
 * false. A source enters through add, which also starts the mix-watching thread if the device
 * clock can be read. Once the list is empty, update stops that thread, and the next add starts it
 * again.
 */
#include "host/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "host/AudioSource.h"
#include "host/DeviceClockReader.h"
#include "runtime/Trace.h"

namespace host {

namespace {
// Null until instance first runs, so the IfOpen calls do not open a device themselves.
AudioDevice* gOpened = nullptr;
}

AudioDevice& AudioDevice::instance() {
  static AudioDevice device;
  gOpened = &device;
  return device;
}

void AudioDevice::updateIfOpen() {
  if (gOpened) gOpened->update();
}

bool AudioDevice::sightIfOpen() { return gOpened && gOpened->sight(); }

bool AudioDevice::sight() const {
  bool playing = false;
  for (AudioSource* source : sources_) {
    if (!source || !source->isPlaying() || source->isSilent()) continue;
    // The result is dropped: the call is made because it feeds the source's clock a fresh reading.
    source->positionMs();
    playing = true;
  }
  return playing;
}

AudioDevice::AudioDevice() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    RT_TRACE("No audio device: sounds play silently");
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    RT_TRACE("No audio context: sounds play silently");
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    return;
  }
  hasSourceLatency_ = alIsExtensionPresent("AL_SOFT_source_latency") == AL_TRUE;
  ALCint rate = 0;
  alcGetIntegerv(device_, ALC_FREQUENCY, 1, &rate);
  outputRate_ = rate;
  ALCint refresh = 0;
  alcGetIntegerv(device_, ALC_REFRESH, 1, &refresh);
  // Without a usable refresh rate the default period stays; a rate of 50 gives 20 ms.
  if (refresh > 0) mixPeriodMs_ = 1000.0 / refresh;
  // A source's position comes with its mix's device clock only through the
  // source-latency extension's query.
  if (hasSourceLatency_) clockReader_ = DeviceClockReader::create(device_);
  hasDeviceClock_ = clockReader_ != nullptr;
}

AudioDevice::~AudioDevice() {
  // The thread reads the device: it ends before the device closes.
  mixSighter_.stop();
  if (context_) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
  gOpened = nullptr;
}

void AudioDevice::add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
  if (clockReader_ && !mixSighter_.running()) {
    // Sightings of an earlier run are dropped before the new thread can add its own.
    mixSightings_.forget();
    mixSighter_.start(*clockReader_, mixSightings_);
  }
}

void AudioDevice::remove(AudioSource* source) {
  auto it = std::find(sources_.begin(), sources_.end(), source);
  if (it == sources_.end()) return;
  // During update the indices must stay valid: blank now, compact after.
  if (updating_ > 0) {
    *it = nullptr;
  } else {
    sources_.erase(it);
  }
}

double AudioDevice::mixSeenAtMs(int64_t clockNs, double readAtMs) {
  const double seenMs = mixSightings_.seenAtMs(clockNs, readAtMs);
  if (seenMs < readAtMs) ++datedSooner_;
  return seenMs;
}

int AudioDevice::activeCount() const {
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s; }));
}

void AudioDevice::update() {
  ++updating_;
  // Walked by index with the size read anew: a completion callback may start a sound, and add may
  // then reallocate the vector.
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (AudioSource* source = sources_[i]) source->update();
  }
  // Only the outermost update compacts, since a nested one would shift the indices of the loop
  // around it.
  if (--updating_ == 0) sources_.erase(std::remove(sources_.begin(), sources_.end(), nullptr), sources_.end());
  // Nothing plays: the thread is not kept waking up for nothing.
  if (sources_.empty()) mixSighter_.stop();
}

}  // namespace host
