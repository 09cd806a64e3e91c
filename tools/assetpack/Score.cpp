/*
 * Composes a song's score from its title and settings, and answers questions about its timing and
 * pitches. makeScore first lays out the sections with tempo, chord and singer, then fills pairs of
 * them with a phrase and its answer. Both passes draw from one generator seeded by the title, so
 * an added, removed or moved draw changes what comes after it.
 */
#include "tools/assetpack/Score.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace assetpack {

namespace {

// Sixteen-step rhythms a phrase is sung on ('x' = a note).
const char* const kRhythms[] = {
    "x...x...x...x...", "x.x.x...x.x.x...", "x...x.x.x...x.x.", "x.x.x.x.x...x...",
    "x..x..x.x..x..x.", "x.xxx.x.x.xxx...", "x...x...x.x.x.x.", "x.x...x.x.x...x.",
};

const int kProgressions[][4] = {{0, 5, 3, 4}, {0, 3, 4, 4}, {5, 3, 0, 4}, {0, 4, 5, 3}, {0, 3, 0, 4}};

// 0 on a beat, 1 halfway between beats, 2 on the remaining steps.
int levelOfStep(int stepInSection) {
  if (stepInSection % 4 == 0) return 0;
  if (stepInSection % 2 == 0) return 1;
  return 2;
}

}  // namespace

double Score::stepMs(int step) const {
  // Needs at least one section. Steps past the end take the last section's tempo.
  int s = std::clamp(step / kStepsPerSection, 0, static_cast<int>(sections.size()) - 1);
  // A step is a quarter of a beat: 125 ms at 120 bpm.
  return 60000.0 / sections[s].bpm / 4.0;
}

double Score::timeOfStep(int step) const {
  int s = std::clamp(step / kStepsPerSection, 0, static_cast<int>(sections.size()) - 1);
  // Counts from the start of the step's own section, so earlier tempo changes are already in
  // startMs.
  return sections[s].startMs + (step - s * kStepsPerSection) * (60000.0 / sections[s].bpm / 4.0);
}

int Score::degreeSemitones(int degree) const {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minorScale[7] = {0, 2, 3, 5, 7, 8, 10};
  // Rounds down for negative degrees too, which keeps index in 0 to 6: degree -1 gives octave -1
  // and index 6, in minor -12 + 10 = -2 semitones.
  int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  int index = degree - octave * 7;
  return octave * 12 + (minor ? minorScale[index] : major[index]);
}

int Score::voicePitch(int sectionIndex, int lane, bool player) const {
  // Lanes climb the section's chord: root, third, fifth, octave.
  static const int chordSteps[4] = {0, 2, 4, 7};
  int chord = sections[std::clamp(sectionIndex, 0, static_cast<int>(sections.size()) - 1)].chordDegree;
  int register_ = player ? 24 : 19;
  // The player sits five semitones above the opponent. With root 43, a major scale and chord 0,
  // the player's lane 1 is 43 + 24 + 4 = 71.
  return rootMidi + register_ + degreeSemitones(chord + chordSteps[std::clamp(lane, 0, 3)]);
}

Score makeScore(const SongInfo& song) {
  std::mt19937 random(seedOf(song.title));
  Score score;
  score.rootMidi = 43 + static_cast<int>(random() % 8);
  score.minor = random() % 2 == 0;

  // 64-93 s of music, enough sections for the song's beat rules plus an outro.
  double targetSeconds = 64 + static_cast<double>(random() % 30);
  // A section is four beats: 64 s at 120 bpm is 128 beats, or 32 sections.
  int sections = static_cast<int>(std::lround(targetSeconds * song.bpm / 60.0 / 4.0));
  // Rounds the required beats up to whole sections and adds two: 130 beats need 33 + 2 = 35.
  sections = std::max(sections, (song.minBeats + 3) / 4 + 2);
  const int* progression = kProgressions[random() % 5];

  double start = 0;
  for (int i = 0; i < sections; ++i) {
    ScoreSection section;
    // The new tempo holds from changeSection onwards, while the flag below marks just the first
    // such section. A changeSection of 0 means no change.
    section.bpm = (song.changeSection > 0 && i >= song.changeSection) ? song.changeBpm : song.bpm;
    section.changeBPM = song.changeSection > 0 && i == song.changeSection;
    section.startMs = start;
    section.chordDegree = progression[i % 4];
    // Intro and outro belong to the player; between them the singers take turns.
    bool body = i >= 2 && i < sections - 2;
    section.mustHit = !body || (i % 2) == 1;
    // Picks alternate opponent sections: 2, 6, 10 and so on.
    section.altAnim = song.altAnimSections && body && !section.mustHit && (i / 2) % 2 == 1;
    score.sections.push_back(section);
    start += kStepsPerSection * 60000.0 / section.bpm / 4.0;
  }
  score.lengthMs = start;

  // Each opponent phrase is answered by the player with the same rhythm and
  // contour, sometimes moved up a lane.
  for (int i = 2; i + 1 < sections - 2; i += 2) {
    const char* rhythm = kRhythms[random() % 8];
    std::vector<int> steps;
    for (int s = 0; s < kStepsPerSection; ++s) {
      if (rhythm[s] == 'x') steps.push_back(s);
    }
    std::vector<int> lanes;
    int lane = static_cast<int>(random() % 4);
    for (size_t n = 0; n < steps.size(); ++n) {
      int move = static_cast<int>(random() % 5) - 2;
      // A move of 0 becomes a step up, so the lane changes unless the clamp holds it at 3.
      lane = std::clamp(lane + (move == 0 ? 1 : move), 0, 3);
      lanes.push_back(lane);
    }
    int shift = random() % 3 == 0 ? 1 : 0;
    for (int owner = 0; owner < 2; ++owner) {
      int section = i + owner;
      for (size_t n = 0; n < steps.size(); ++n) {
        ScoreNote note;
        note.step = section * kStepsPerSection + steps[n];
        // The shifted answer wraps round, so lane 3 becomes lane 0.
        note.lane = owner == 1 ? (lanes[n] + shift) % 4 : lanes[n];
        note.player = score.sections[section].mustHit;
        note.level = levelOfStep(steps[n]);
        // The last note's gap runs to the end of the section.
        int gap = (n + 1 < steps.size() ? steps[n + 1] : kStepsPerSection) - steps[n];
        // A held note leaves two steps free before the next: a gap of 4 gives a sustain of 2. The
        // draw is made anew for the answer, so it may hold other notes than the call.
        if (gap >= 4 && random() % 2 == 0) note.sustainSteps = gap - 2;
        score.notes.push_back(note);
      }
    }
  }
  return score;
}

}  // namespace assetpack
