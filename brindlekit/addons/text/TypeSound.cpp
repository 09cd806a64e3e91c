#include "brindlekit/addons/text/TypeSound.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "host/AudioBuffer.h"

namespace brindlekit {

namespace {
constexpr int kSampleRate = 44100;
constexpr int kSamples = 2251;
}  // namespace

rt::Ref<display::Sound> TypeSound::create() {
  // A damped 2.2 kHz tone over a soft thump: a key click.
  std::vector<int16_t> samples(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double envelope = std::exp(-t * 120);
    const double tone = std::sin(2 * std::numbers::pi * 2200 * t) * 0.6 + std::sin(2 * std::numbers::pi * 180 * t) * 0.4;
    samples[i] = static_cast<int16_t>(std::lround(tone * envelope * 12000));
  }
  return display::Sound::fromAudioBuffer(host::AudioBuffer::fromPcm(std::move(samples), 1, kSampleRate));
}

}  // namespace brindlekit
