/*
 * Turns a score into two mono sample buffers, one for the backing and one for the singing. Each
 * renderer sizes a Synth with songSamples, lays its tones and drums at times read from the score,
 * and calls finish once at the end to set the peak before returning the buffer. Both take length
 * and timing from the same score, so the two tracks line up.
 */
#include "tools/assetpack/SongAudio.h"

#include <cmath>

#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/Synth.h"

namespace assetpack {

size_t songSamples(const Score& score) {
  return static_cast<size_t>(std::llround(score.lengthMs / 1000.0 * kSampleRate));
}

std::vector<float> renderInstrumental(const Score& score, uint32_t seed) {
  Synth synth(songSamples(score), seed);
  const int sections = static_cast<int>(score.sections.size());
  for (int s = 0; s < sections; ++s) {
    const ScoreSection& section = score.sections[s];
    const bool intro = s < 2;
    // A step is a quarter of a beat, so 60 / bpm / 4: at 120 BPM that is 0.125 s, and a section
    // lasts 2 s.
    const double stepSeconds = 15.0 / section.bpm;
    for (int step = 0; step < kStepsPerSection; ++step) {
      const double at = score.timeOfStep(s * kStepsPerSection + step) / 1000.0;
      if (step % 4 == 0) synth.kick(at, step == 0 ? 0.9 : 0.75);
      if (!intro && step % 8 == 4) synth.snare(at, 0.45);
      if (!intro && step % 16 == 14 && s % 4 == 3) synth.kick(at, 0.6);
      if (step % 2 == 0) synth.hat(at, step % 4 == 2 ? 0.22 : 0.12);
      if (!intro && step % 2 == 0) {
        // Bass on the eighths, jumping to the octave on the off-beats.
        Tone bass;
        // With a root of 48 and chord degree 0 this gives MIDI 36, then 48 on steps 2, 6, 10 and
        // 14.
        bass.frequency = Synth::midiToHz(score.rootMidi - 12 + score.degreeSemitones(section.chordDegree) +
                                         (step % 4 == 2 ? 12 : 0));
        bass.seconds = stepSeconds * 1.6;
        bass.amplitude = 0.32;
        bass.wave = Wave::Triangle;
        bass.release = 0.03;
        synth.tone(at, bass);
      }
    }
    // A soft chord held through the section.
    for (int voice : {0, 2, 4}) {
      Tone pad;
      pad.frequency = Synth::midiToHz(score.rootMidi + 12 + score.degreeSemitones(section.chordDegree + voice));
      // The release comes on top of this length: at 120 BPM, 1.9 s held plus 0.1 s of fade ends
      // right where the next section starts.
      pad.seconds = stepSeconds * kStepsPerSection * 0.95;
      pad.amplitude = 0.06;
      pad.wave = Wave::Saw;
      pad.attack = 0.08;
      pad.release = 0.1;
      pad.brightness = 0.08;
      synth.tone(section.startMs / 1000.0, pad);
    }
  }
  synth.finish(0.85);
  return synth.buffer();
}

std::vector<float> renderVoices(const Score& score, uint32_t seed) {
  Synth synth(songSamples(score), seed ^ 0x5EEDu);
  for (const ScoreNote& note : score.notes) {
    const int section = note.step / kStepsPerSection;
    const double stepSeconds = score.stepMs(note.step) / 1000.0;
    Tone voice;
    voice.frequency = Synth::midiToHz(score.voicePitch(section, note.lane, note.player));
    // A tap lasts 1.6 steps and a sustain of 4 lasts 4.8, with the release after that.
    voice.seconds = stepSeconds * std::max(1.6, note.sustainSteps + 0.8);
    voice.amplitude = 0.4;
    voice.wave = note.player ? Wave::Saw : Wave::Pulse;
    voice.brightness = note.player ? 0.25 : 0.18;
    voice.attack = 0.012;
    voice.release = 0.06;
    voice.vibratoHz = 5.5;
    voice.vibratoDepth = note.sustainSteps > 0 ? 0.25 : 0.0;
    synth.tone(score.timeOfStep(note.step) / 1000.0, voice);
  }
  synth.finish(0.8);
  return synth.buffer();
}

}  // namespace assetpack
