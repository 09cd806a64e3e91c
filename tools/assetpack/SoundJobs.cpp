// The game's sounds and music loops, and the engine's two sounds.
#include <cmath>

#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/OggWriter.h"
#include "tools/assetpack/PackOutput.h"
#include "tools/assetpack/SongTable.h"
#include "tools/assetpack/Synth.h"

namespace assetpack {

namespace {

// One sound to make: where it goes and how to play it into a Synth. The path is also the job's
// name and the source of its seed, so renaming a sound changes its noise.
struct SoundRecipe {
  std::string path;
  std::string type;  // SOUND or MUSIC
  // Sets the buffer's length. Whatever plays past it is cut off, or folded to the start when wrap
  // is passed.
  double seconds;
  std::function<void(Synth&)> play;
  // Square and saw waves overshoot after lossy coding: a low peak keeps
  // the decoded samples clear of clipping.
  double peak = 0.6;
};

Tone note(double midi, double seconds, Wave wave, double amplitude = 0.4) {
  Tone t;
  t.frequency = Synth::midiToHz(midi);
  t.seconds = seconds;
  t.wave = wave;
  t.amplitude = amplitude;
  return t;
}

// Bends the pitch evenly over the note's length, down for negative values: cancelMenu starts at
// MIDI 67 and reaches 60 after 0.2 s.
Tone slide(double midi, double seconds, Wave wave, double semitones) {
  Tone t = note(midi, seconds, wave);
  t.slide = semitones;
  return t;
}

// A looping groove of `beats` beats at `bpm`: drums, bass and a melody from a
// seeded scale, with everything that runs past the end folded to the start.
void loopGroove(Synth& s, double bpm, int beats, uint32_t seed, double energy, bool minor) {
  const double beat = 60.0 / bpm;
  // Semitones above the tonic: five scale steps, then the first three again an octave higher.
  static const int majorSteps[] = {0, 2, 4, 7, 9, 12, 14, 16};
  static const int minorSteps[] = {0, 3, 5, 7, 10, 12, 15, 17};
  const int* steps = minor ? minorSteps : majorSteps;
  // The generator below only shifts and XORs, so a zero state would stay zero for good; setting
  // the lowest bit prevents that. Seeds that differ only in that bit draw the same notes.
  uint32_t r = seed | 1u;
  auto next = [&r] {
    r ^= r << 13;
    r ^= r >> 17;
    r ^= r << 5;
    return r;
  };
  const int progression[4] = {0, 5, 3, 4};
  for (int b = 0; b < beats; ++b) {
    double at = b * beat;
    // Energy scales the drums and at 0.3 or less drops kick and snare, leaving hat, bass and lead.
    if (energy > 0.3) s.kick(at, 0.6 * energy, true);
    if (energy > 0.3 && b % 2 == 1) s.snare(at, 0.35 * energy, true);
    s.hat(at + beat / 2, 0.12, true);
    int chord = progression[(b / 4) % 4];
    // The chord changes every four beats and repeats after sixteen. The modulo keeps the index
    // within the first octave of the scale: in major the roots are 0, 0, 7 and 9, so the bass
    // plays MIDI 40, 40, 47 and 49.
    int root = (minor ? minorSteps : majorSteps)[chord % 5];
    Tone bass = note(40 + root, beat * 0.8, Wave::Triangle, 0.3);
    s.tone(at, bass, true);
    // About one beat in three has no lead. Such a beat uses one draw and the others three, so an
    // extra draw anywhere changes the melody after it.
    if (next() % 3 != 0) {
      Tone lead = note(64 + steps[next() % 8], beat * (next() % 2 ? 0.45 : 0.9), Wave::Pulse, 0.16);
      lead.brightness = 0.3;
      s.tone(at, lead, true);
    }
  }
}

std::vector<SoundRecipe> recipes() {
  std::vector<SoundRecipe> list;
  // The helpers leave out the peak, so these recipes keep the default of 0.6.
  auto sound = [&](const std::string& id, double seconds, std::function<void(Synth&)> play) {
    list.push_back({"assets/sounds/" + id + ".ogg", "SOUND", seconds, std::move(play)});
  };
  auto music = [&](const std::string& id, double seconds, std::function<void(Synth&)> play) {
    list.push_back({"assets/music/" + id + ".ogg", "MUSIC", seconds, std::move(play)});
  };
  sound("scrollMenu", 0.08, [](Synth& s) { s.tone(0, note(84, 0.03, Wave::Square, 0.3)); });
  sound("confirmMenu", 1.0, [](Synth& s) {
    // Each note starts 0.07 s later and is 0.07 s shorter, so the four end together at 0.6 s: the
    // last runs from 0.21 for 0.39 s.
    for (int i = 0; i < 4; ++i) s.tone(i * 0.07, note(72 + i * 4, 0.6 - i * 0.07, Wave::Triangle));
  });
  sound("cancelMenu", 0.3, [](Synth& s) { s.tone(0, slide(67, 0.2, Wave::Square, -7)); });
  // The count climbs from 69 over 71 to 73, and introGo lands on 81, an octave above the first.
  sound("intro3", 0.28, [](Synth& s) { s.tone(0, note(69, 0.2, Wave::Square)); s.kick(0, 0.5); });
  sound("intro2", 0.28, [](Synth& s) { s.tone(0, note(71, 0.2, Wave::Square)); s.kick(0, 0.5); });
  sound("intro1", 0.28, [](Synth& s) { s.tone(0, note(73, 0.2, Wave::Square)); s.kick(0, 0.5); });
  sound("introGo", 0.3, [](Synth& s) {
    s.tone(0, note(81, 0.22, Wave::Square));
    s.tone(0, note(76, 0.22, Wave::Triangle));
    s.snare(0, 0.5);
  });
  sound("missnote1", 0.3, [](Synth& s) { s.tone(0, slide(52, 0.2, Wave::Saw, -5)); s.noise(0, 0.1, 0.3, 0.2, 30); });
  sound("missnote2", 0.35, [](Synth& s) { s.tone(0, slide(49, 0.25, Wave::Saw, -6)); s.noise(0, 0.12, 0.3, 0.15, 25); });
  sound("missnote3", 0.4, [](Synth& s) { s.tone(0, slide(46, 0.3, Wave::Saw, -7)); s.noise(0, 0.14, 0.3, 0.1, 20); });
  sound("ANGRY", 1.0, [](Synth& s) {
    Tone growl = slide(38, 0.9, Wave::Saw, 3);
    // A vibrato this fast is heard as roughness more than as a moving pitch.
    growl.vibratoHz = 22;
    growl.vibratoDepth = 1.2;
    s.tone(0, growl);
    s.noise(0, 0.9, 0.25, 0.08, 2);
  });
  sound("ANGRY_TEXT_BOX", 0.5, [](Synth& s) { s.kick(0, 1.0); s.noise(0, 0.4, 0.5, 0.5, 9); });
  sound("Lights_Turn_On", 1.0, [](Synth& s) {
    // A 0.03 s burst makes the click of the switch; the hum starts just as it ends.
    s.noise(0, 0.03, 0.8, 0.9, 60);
    Tone hum = note(43, 0.9, Wave::Saw, 0.15);
    hum.brightness = 0.05;
    s.tone(0.03, hum);
  });
  sound("Lights_Shut_off", 1.0, [](Synth& s) {
    s.noise(0, 0.03, 0.8, 0.9, 60);
    s.tone(0.03, slide(43, 0.8, Wave::Saw, -12));
  });
  sound("Ostrel_Dies", 5.0, [](Synth& s) {
    // The starting pitches step down from MIDI 76 to 54, and each note falls 3 semitones more. The
    // last begins at 3.85 s, over the noise that runs from 3.2 to 4.9 s.
    for (int i = 0; i < 12; ++i) s.tone(i * 0.35, slide(76 - i * 2, 0.3, Wave::Square, -3));
    s.noise(3.2, 1.7, 0.4, 0.3, 1.5);
  });
  sound("bwk_loss_sfx", 1.5, [](Synth& s) {
    s.kick(0, 0.9);
    s.tone(0, slide(60, 1.2, Wave::Saw, -24));
  });
  sound("bwk_loss_sfx-pixel", 1.5, [](Synth& s) {
    s.tone(0, slide(72, 1.2, Wave::Square, -24));
  });
  sound("pixelText", 0.05, [](Synth& s) { s.tone(0, note(88, 0.03, Wave::Square, 0.25)); });
  sound("clickText", 0.1, [](Synth& s) { s.noise(0, 0.05, 0.6, 0.7, 80); s.tone(0, note(79, 0.04, Wave::Triangle)); });
  for (int i = 1; i <= 4; ++i) {
    // The index is captured by value because the sound is played after this loop has ended. Odd
    // blips rise and even ones fall: the first goes from 73 to 77, the second from 76 to 72.
    sound("DUV_" + std::to_string(i), 0.15, [i](Synth& s) {
      Tone blip = slide(70 + i * 3, 0.1, Wave::Triangle, i % 2 ? 4 : -4);
      s.tone(0, blip);
    });
  }
  sound("SNAP", 0.05, [](Synth& s) { s.noise(0, 0.04, 0.8, 0.9, 120); });

  // Music: the menu loop at 102 BPM for 64 beats, the others as loops too.
  music("plunkyMenu", 64 * 60.0 / 102, [](Synth& s) { loopGroove(s, 102, 64, 0x1021u, 1.0, false); });
  // The length must be beats * 60 / bpm with the same numbers as the call, here 20 s. A longer
  // buffer would leave a gap at the loop point, and a shorter one would fold whole beats onto the
  // start.
  music("snorrel", 24 * 60.0 / 72, [](Synth& s) { loopGroove(s, 72, 24, 0x5A5Au, 0.0, true); });
  music("gameOver", 16 * 60.0 / 100, [](Synth& s) { loopGroove(s, 100, 16, 0x6A3Eu, 0.5, true); });
  music("gameOver-pixel", 16 * 60.0 / 100, [](Synth& s) { loopGroove(s, 100, 16, 0x6A3Fu, 0.5, true); });
  music("gameOverEnd", 2.7, [](Synth& s) {
    for (int i = 0; i < 3; ++i) s.tone(i * 0.12, note(60 + i * 4, 2.2, Wave::Saw, 0.25));
    s.kick(0, 0.8);
  });
  music("gameOverEnd-pixel", 2.7, [](Synth& s) {
    for (int i = 0; i < 3; ++i) s.tone(i * 0.12, note(72 + i * 4, 2.2, Wave::Square, 0.2));
  });
  music("Pibbly", 32 * 60.0 / 90, [](Synth& s) { loopGroove(s, 90, 32, 0xB1Bu, 0.4, false); });
  music("PibblyScary", 32 * 60.0 / 80, [](Synth& s) { loopGroove(s, 80, 32, 0x5CAu, 0.4, true); });

  list.push_back({"brindlekit/sounds/beep.ogg", "SOUND", 0.1, [](Synth& s) { s.tone(0, note(81, 0.07, Wave::Sine, 0.5)); }});
  list.push_back({"brindlekit/sounds/brindlekit.ogg", "SOUND", 3.0, [](Synth& s) {
                    const int chord[] = {60, 64, 67, 72, 76};
                    // As in confirmMenu, the late notes are shorter, so the chord ends together at
                    // 2.2 s.
                    for (int i = 0; i < 5; ++i) s.tone(i * 0.15, note(chord[i], 2.2 - i * 0.15, Wave::Triangle, 0.25));
                  }});
  return list;
}

}  // namespace

std::vector<PackJob> soundJobs() {
  std::vector<PackJob> jobs;
  for (const SoundRecipe& recipe : recipes()) {
    PackJob job;
    job.kind = PackKind::Audio;
    job.name = recipe.path;
    job.entries.push_back(entry("default", recipe.path, recipe.type));
    // The recipe has to be copied: the list from recipes() is a temporary that is gone once this
    // loop ends, while the job lives on.
    job.build = [recipe](PackOutput& out) {
      uint32_t seed = seedOf(recipe.path);
      Synth synth(static_cast<size_t>(std::llround(recipe.seconds * kSampleRate)), seed);
      recipe.play(synth);
      // The peak can be set only after everything has been played, as it is measured on the whole
      // mix.
      synth.finish(recipe.peak);
      out.write(recipe.path, encodeOgg(synth.buffer(), 1, seed, 0.3f));
    };
    jobs.push_back(job);
  }
  return jobs;
}

}  // namespace assetpack
