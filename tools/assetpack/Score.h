#pragma once
// The one score a song's chart and audio are both made from: sections of 16
// steps with their tempo and singer, a chord per section and the sung notes on
// the step grid. Deterministic for a song.
#include <cstdint>
#include <vector>

#include "tools/assetpack/SongTable.h"

namespace assetpack {

constexpr int kStepsPerSection = 16;

struct ScoreSection {
  bool mustHit = false;  // the player sings this section
  double bpm = 120;
  bool changeBPM = false;
  bool altAnim = false;
  double startMs = 0;
  int chordDegree = 0;  // scale degree of the section's chord root
};

struct ScoreNote {
  int step = 0;  // from the song's start
  int lane = 0;  // 0-3, sung by the section's owner
  int sustainSteps = 0;
  // Lowest difficulty that has the note: 0 easy, 1 normal, 2 hard.
  int level = 0;
  bool player = false;
};

struct Score {
  std::vector<ScoreSection> sections;
  std::vector<ScoreNote> notes;
  int rootMidi = 48;  // tonic of the song's scale, in the bass register
  bool minor = false;
  double lengthMs = 0;  // the audio's length: the end of the last section

  double stepMs(int step) const;
  double timeOfStep(int step) const;
  int totalSteps() const { return static_cast<int>(sections.size()) * kStepsPerSection; }
  // Semitones above the tonic of a scale degree (any integer; octaves wrap).
  int degreeSemitones(int degree) const;
  // The MIDI pitch a note in that lane is sung at over the section's chord.
  int voicePitch(int sectionIndex, int lane, bool player) const;
};

Score makeScore(const SongInfo& song);

}  // namespace assetpack
