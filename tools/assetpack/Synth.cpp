/*
 * Mixes simple voices into one mono float buffer. Tones, drums and noise compute their samples one
 * by one and hand them to add, which sums them into the buffer and decides what happens past its
 * end. The noisy voices share one generator state, so their sound depends on the seed and on the
 * order of calls. The sum may go far beyond 1 while mixing; finish, called last, brings it down to
 * the wanted peak.
 */
#include "tools/assetpack/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/assetpack/OggWriter.h"

namespace assetpack {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// The phase counts cycles, not radians, and just its fraction is used, so callers may let it grow
// without wrapping it.
double waveAt(Wave wave, double phase) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Square: return p < 0.5 ? 0.7 : -0.7;
    case Wave::Pulse: return p < 0.25 ? 0.7 : -0.4;
    case Wave::Saw: return 2 * p - 1;
    case Wave::Triangle: return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
  }
  return 0;
}
}  // namespace

// The generator needs a state other than zero, since shifts and XORs would keep zero at zero.
Synth::Synth(size_t samples, uint32_t seed) : buffer_(samples, 0.0f), noiseState_(seed | 1u) {}

// MIDI 69 gives 440 Hz and 57 gives 220; fractions of a semitone work too.
double Synth::midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

double Synth::nextNoise() {
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  return (noiseState_ / 4294967295.0) * 2 - 1;
}

void Synth::add(size_t index, double value, bool wrap) {
  if (index >= buffer_.size()) {
    // The empty check also guards the modulo below against dividing by zero.
    if (!wrap || buffer_.empty()) return;
    index %= buffer_.size();
  }
  buffer_[index] += static_cast<float>(value);
}

void Synth::tone(double startSeconds, const Tone& t, bool wrap) {
  const size_t start = static_cast<size_t>(std::max(0.0, std::lround(startSeconds * kSampleRate) * 1.0));
  const size_t length = static_cast<size_t>(t.seconds * kSampleRate);
  const size_t release = static_cast<size_t>(t.release * kSampleRate);
  // At least one sample, because the envelope divides by it.
  const size_t attack = std::max<size_t>(1, static_cast<size_t>(t.attack * kSampleRate));
  double phase = 0, filtered = 0;
  // Brightness is the weight of a one-pole low-pass: 1 leaves the wave as it is, and smaller
  // values dull it. The lower bound keeps the tone from vanishing.
  const double alpha = std::clamp(t.brightness, 0.02, 1.0);
  const bool bends = t.slide != 0 || t.vibratoDepth > 0;
  const double step = t.frequency / kSampleRate;
  double bendStep = step;
  // The release is added after the length, so a note sounds for seconds + release.
  for (size_t i = 0; i < length + release; ++i) {
    if (bends && i % 32 == 0) {
      // The pitch bend changes slowly: work it out every 32 samples.
      double time = static_cast<double>(i) / kSampleRate;
      double semis = t.slide * std::min(1.0, time / std::max(t.seconds, 1e-3));
      // The vibrato grows from nothing to its full depth over the first 0.25 s.
      if (t.vibratoDepth > 0) semis += t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time) * std::min(1.0, time * 4);
      bendStep = step * std::pow(2.0, semis / 12.0);
    }
    // Adding up the phase keeps the wave unbroken when the bend changes the step; computing it
    // from the time would make it jump.
    phase += bends ? bendStep : step;
    double env = i < attack ? static_cast<double>(i) / attack : 1.0;
    if (i >= length) env *= 1.0 - static_cast<double>(i - length) / std::max<size_t>(1, release);
    filtered += alpha * (waveAt(t.wave, phase) - filtered);
    add(start + i, filtered * env * t.amplitude, wrap);
  }
}

void Synth::kick(double startSeconds, double amplitude, bool wrap) {
  const size_t start = static_cast<size_t>(std::lround(startSeconds * kSampleRate));
  const size_t length = static_cast<size_t>(0.22 * kSampleRate);
  double phase = 0;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    // The pitch drops from 155 Hz towards 45 Hz, which gives the thump.
    double freq = 45 + 110 * std::exp(-t * 30);
    phase += freq / kSampleRate;
    double env = std::exp(-t * 14);
    add(start + i, std::sin(kTwoPi * phase) * env * amplitude, wrap);
  }
}

void Synth::snare(double startSeconds, double amplitude, bool wrap) {
  const size_t start = static_cast<size_t>(std::lround(startSeconds * kSampleRate));
  const size_t length = static_cast<size_t>(0.18 * kSampleRate);
  double phase = 0, filtered = 0;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    phase += 185.0 / kSampleRate;
    // Smoothed noise makes the rattle, and the 185 Hz body under it dies away faster.
    filtered += 0.6 * (nextNoise() - filtered);
    double body = std::sin(kTwoPi * phase) * std::exp(-t * 30);
    add(start + i, (filtered * std::exp(-t * 18) * 0.8 + body * 0.5) * amplitude, wrap);
  }
}

void Synth::hat(double startSeconds, double amplitude, bool wrap) {
  const size_t start = static_cast<size_t>(std::lround(startSeconds * kSampleRate));
  const size_t length = static_cast<size_t>(0.05 * kSampleRate);
  double last = 0;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double n = nextNoise();
    double high = n - last;  // a first difference keeps the hiss high
    last = n;
    add(start + i, high * std::exp(-t * 70) * amplitude, wrap);
  }
}

void Synth::noise(double startSeconds, double seconds, double amplitude, double brightness, double decay, bool wrap) {
  const size_t start = static_cast<size_t>(std::lround(startSeconds * kSampleRate));
  const size_t length = static_cast<size_t>(seconds * kSampleRate);
  double filtered = 0;
  for (size_t i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    filtered += std::clamp(brightness, 0.01, 1.0) * (nextNoise() - filtered);
    // The last 10 ms fade linearly, so that a burst with little decay doesn't end in a click.
    double fade = std::min(1.0, (length - i) / (0.01 * kSampleRate));
    add(start + i, filtered * std::exp(-t * decay) * amplitude * fade, wrap);
  }
}

void Synth::finish(double peak) {
  float loudest = 0;
  for (float s : buffer_) loudest = std::max(loudest, std::fabs(s));
  // A silent buffer stays as it is; the gain would divide by zero.
  if (loudest <= 0) return;
  const double gain = 1.0 / loudest;
  // The loudest sample lands exactly on the peak, while tanh lifts quieter ones: half the loudest
  // level comes out at about 0.64 of the peak. A second call would bend the mix again.
  for (float& s : buffer_) s = static_cast<float>(std::tanh(s * gain * 1.2) / std::tanh(1.2) * peak);
}

}  // namespace assetpack
