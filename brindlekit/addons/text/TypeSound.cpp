/*
 * Supplies the typing click, from the embedded resource if it is found and decodes, otherwise from
 * samples computed here.
 */
#include "brindlekit/addons/text/TypeSound.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <numbers>
#include <string>
#include <vector>

#include "brindlekit/system/BkAssets.h"
#include "host/AudioBuffer.h"
#include "host/EmbeddedResources.h"

namespace brindlekit {

namespace {
constexpr int kSamples = 2251;
}  // namespace

const char* TypeSound::resourceName() {
  // Static, so the pointer returned by c_str() stays valid after the call.
  static const std::string name = BkAssets::resourceNameOf("sound", "brindlekit.addons.text.TypeSound");
  return name.c_str();
}

std::vector<int16_t> TypeSound::samples() {
  // A damped 2.2 kHz tone over a soft thump: a key click.
  std::vector<int16_t> samples(kSamples);
  for (int i = 0; i < kSamples; ++i) {
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    // By the last sample, at about 0.051 s, this has fallen to roughly 0.002, so the click ends
    // almost silent instead of being cut off.
    const double envelope = std::exp(-t * 120);
    const double tone = std::sin(2 * std::numbers::pi * 2200 * t) * 0.6 + std::sin(2 * std::numbers::pi * 180 * t) * 0.4;
    // The tone weights add up to 1, so values stay within 12000 either way and fit 16 bits.
    samples[i] = static_cast<int16_t>(std::lround(tone * envelope * 12000));
  }
  return samples;
}

rt::Ref<display::Sound> TypeSound::create() {
  if (auto bytes = host::EmbeddedResources::find(resourceName())) {
    try {
      return display::Sound::fromAudioBuffer(
          host::AudioBuffer::fromOgg(std::vector<uint8_t>(bytes->begin(), bytes->end()), resourceName(), false));
    } catch (const std::exception& error) {
      // Reported but not passed on: control falls through to the computed click.
      BkAssets::reportProblem(resourceName(), std::string("the built-in sound cannot be decoded: ") + error.what());
    }
  }
  return display::Sound::fromAudioBuffer(host::AudioBuffer::fromPcm(samples(), 1, SAMPLE_RATE));
}

}  // namespace brindlekit
