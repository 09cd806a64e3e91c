#pragma once
// A small mono synthesiser: tones with envelopes and a few drums, mixed into
// a float buffer at 44.1 kHz. Noise comes from a seeded generator, so a
// render is the same every time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetpack {

enum class Wave { Sine, Square, Saw, Triangle, Pulse };

struct Tone {
  double frequency = 440;
  double seconds = 0.2;
  double amplitude = 0.3;
  Wave wave = Wave::Sine;
  double attack = 0.005;
  double release = 0.05;
  double vibratoHz = 0;
  double vibratoDepth = 0;  // semitones
  double slide = 0;         // semitones over the tone's length
  double brightness = 1;    // 0 … 1: one-pole low-pass amount
};

class Synth {
 public:
  explicit Synth(size_t samples, uint32_t seed = 1);

  std::vector<float>& buffer() { return buffer_; }
  size_t size() const { return buffer_.size(); }

  // Adds a tone starting at the sample; `wrap` folds what runs past the end
  // back to the start (seamless loops).
  void tone(double startSeconds, const Tone& tone, bool wrap = false);
  void kick(double startSeconds, double amplitude = 0.8, bool wrap = false);
  void snare(double startSeconds, double amplitude = 0.5, bool wrap = false);
  void hat(double startSeconds, double amplitude = 0.2, bool wrap = false);
  void noise(double startSeconds, double seconds, double amplitude, double brightness, double decay, bool wrap = false);

  // Scales to the peak and rounds the edges through a soft limiter.
  void finish(double peak = 0.89);

  static double midiToHz(double midi);

 private:
  void add(size_t index, double value, bool wrap);
  double nextNoise();

  std::vector<float> buffer_;
  uint32_t noiseState_;
};

}  // namespace assetpack
