// Songs, charts and their audio against the inventory's timing contract:
// every chart parses, its notes lie on its tempo grid inside the music with
// the last note at least 2 s before the end, and the instrumental's length
// is the charted sections' length at the charted tempo. Charts are read with
// the game's own chart loader.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "PackFixture.h"
#include "source/song/Song.h"

namespace assetpack_test {
namespace {

// Audio is found by audio, charts by folder and stem, and these can differ: Sorvel Nice has its
// music under sorvel-nice but its charts at sorvel/sorvel. minBeats is a lower bound, while the
// title, tempo, singers, stage and style must equal the chart's own fields.
struct SongRow {
  std::string title, audio, folder, stem;
  double bpm;
  int minBeats;
  std::string player1, player2, companion, stage, style;
};

// The inventory's song table.
const std::vector<SongRow>& songRows() {
  static const std::vector<SongRow> rows = {
      {"Wobbet", "wobbet", "wobbet", "wobbet", 100, 48, "zov", "duv", "duv", "stage", "normal"},
      {"Dimbaloo", "dimbaloo", "dimbaloo", "dimbaloo", 120, 136, "zov", "tolp", "duv", "stage", "normal"},
      {"Plinket", "plinket", "plinket", "plinket", 125, 120, "zov", "tolp", "duv", "stage", "normal"},
      {"Tolpbattle", "tolpbattle", "tolpbattle", "tolpbattle", 150, 96, "zov", "tolp", "duv", "stage", "normal"},
      {"Wizzock", "wizzock", "wizzock", "wizzock", 130, 96, "zov", "fenwit", "duv", "stage", "normal"},
      {"Dunnel", "dunnel", "dunnel", "dunnel", 140, 96, "zov", "fenwit", "duv", "stage", "normal"},
      {"Grumlet", "grumlet", "grumlet", "grumlet", 160, 96, "zov", "grumlet", "duv", "stage", "normal"},
      {"Dremm", "dremm", "dremm", "dremm", 110, 96, "zov", "dremm", "duv", "stage", "normal"},
      {"Sorvel Nice", "sorvel-nice", "sorvel", "sorvel", 150, 256, "zov", "dremm", "duv", "stage", "normal"},
      {"Zorrack", "zorrack", "zorrack", "zorrack", 170, 192, "zov", "dremm", "duv", "stage", "normal"},
      {"Tarnel-Wisket", "tarnel-wisket", "tarnel-wisket", "tarnel-wisket", 115, 96, "zov-car", "tibba", "duv-car",
       "stage", "normal"},
      {"Ploov", "ploov", "ploov", "ploov", 125, 96, "zov-car", "tibba-car", "duv-car", "stage", "normal"},
      {"Nalva", "nalva", "nalva", "nalva", 140, 208, "zov-car", "tibba", "duv-car", "stage", "normal"},
      {"Bishel", "bishel", "bishel", "bishel", 105, 176, "zov-christmas", "hoskels-christmas", "duv-christmas",
       "stage", "normal"},
      {"Tillow", "tillow", "tillow", "tillow", 130, 224, "zov-christmas", "hoskels-christmas", "duv-christmas",
       "stage", "normal"},
      {"Vardle-Crask", "vardle-crask", "vardle-crask", "vardle-crask", 150, 96, "zov-christmas",
       "grumlet-christmas", "duv-christmas", "stage", "normal"},
      {"Ostrel", "ostrel", "ostrel", "ostrel", 145, 96, "zov-pixel", "ostrel", "duv-pixel", "stage", "pixel"},
      {"Pimsey", "pimsey", "pimsey", "pimsey", 120, 96, "zov-pixel", "ostrel-angry", "duv-pixel", "stage", "pixel"},
      {"Skivven", "skivven", "skivven", "skivven", 175, 96, "zov-pixel", "pallix", "duv-pixel", "stage", "pixel"},
      {"Dellow-Parrit", "dellow-parrit", "dellow-parrit", "dellow-parrit", 125, 96, "zov", "pello", "baby-lunko",
       "brelling", "normal"},
      {"MurroWay", "murroway", "murroway", "murroway", 135, 96, "zov", "pello", "baby-lunko", "brelling", "normal"},
      {"Jibbet-Lomber", "jibbet-lomber", "jibbet-lomber", "jibbet-lomber", 160, 96, "zov", "pello", "baby-lunko",
       "brelling", "normal"},
      {"Test", "test", "test", "test", 150, 16, "zov", "tolp", "duv", "stage", "normal"},
  };
  return rows;
}

// Ordered from easy to hard, which the subset test relies on when it compares neighbours. The
// empty middle entry gives the plain name, such as wobbet.json.
const char* const kSuffixes[3] = {"-easy", "", "-hard"};

rt::Ref<beatwick::Song> loadChart(host::AssetLibrary& library, const std::string& id) {
  return beatwick::Song::parseJSONshit(library.getText(id));
}

class SongLintTest : public PackTest {};

// Decodes a song's two tracks once, then holds each of its three charts to that one length. The
// ASSERT checks leave the whole test, so a missing file also stops the songs after it from being
// checked.
TEST_F(SongLintTest, EverySongHasEqualTracksAndThreeChartsOnItsGrid) {
  for (const SongRow& song : songRows()) {
    SCOPED_TRACE(song.title);
    const std::string audioBase = "assets/songs/" + song.audio + "/";
    ASSERT_TRUE(lib("songs").exists(audioBase + "Inst.ogg", host::AssetType::MUSIC));
    ASSERT_TRUE(lib("songs").exists(audioBase + "Voices.ogg", host::AssetType::MUSIC));
    DecodedAudio inst = decodeAudio(lib("songs"), audioBase + "Inst.ogg");
    DecodedAudio voices = decodeAudio(lib("songs"), audioBase + "Voices.ogg");
    EXPECT_EQ(inst.rate, 44100);
    EXPECT_EQ(inst.frames, voices.frames) << "the two tracks are kept in step and must end together";
    // Test is exempt from the length range: its row asks for as few as 16 beats, which at 150
    // beats a minute is 6.4 s.
    if (song.title != "Test") {
      EXPECT_GE(inst.seconds(), 60);
      EXPECT_LE(inst.seconds(), 110);
    }
    // 32767 is the top of the 16-bit range, so a single sample at either extreme fails this.
    EXPECT_LT(inst.peak, 32767) << "clipped";
    EXPECT_GT(voices.peak, 1000) << "the voices sing";

    for (const char* suffix : kSuffixes) {
      const std::string id = "assets/data/" + song.folder + "/" + song.stem + suffix + ".json";
      SCOPED_TRACE(id);
      ASSERT_TRUE(lib("default").exists(id, host::AssetType::TEXT));
      // Declared outside the macro because the checks below need the chart after the statement in
      // ASSERT_NO_THROW has run.
      rt::Ref<beatwick::Song> chart;
      ASSERT_NO_THROW(chart = loadChart(lib("default"), id));
      EXPECT_EQ(chart->song, song.title);
      EXPECT_DOUBLE_EQ(chart->bpm, song.bpm);
      EXPECT_EQ(chart->player1, song.player1);
      EXPECT_EQ(chart->player2, song.player2);
      EXPECT_EQ(chart->duvVersion, song.companion);
      EXPECT_EQ(chart->stage, song.stage);
      EXPECT_EQ(chart->noteStyle, song.style);
      EXPECT_GT(chart->speed, 0);
      // Both a null and an empty set of leftover fields pass.
      EXPECT_TRUE(!chart->otherFields || chart->otherFields->size() == 0) << "keys the game does not know";

      // Walk the sections with the tempo map they give.
      double bpm = song.bpm, sectionStart = 0, lastNoteEnd = 0;
      int notes = 0, playerSections = 0, opponentSections = 0, beats = 0;
      for (const beatwick::Section& section : chart->notes) {
        // A tempo change holds for the following sections until another one comes, so bpm lives
        // outside the loop. A section flagged without a tempo keeps the current one.
        if (section.changeBPM && section.bpm) bpm = *section.bpm;
        // Milliseconds in a quarter of a beat: at 100 beats a minute a step is 150 ms and a
        // section of 16 steps 2400 ms.
        const double step = 60000.0 / bpm / 4;
        const int steps = section.lengthInSteps;
        EXPECT_EQ(steps, 16);
        // A section without notes counts as a turn for neither side.
        if (!section.sectionNotes.empty()) (section.mustHitSection ? playerSections : opponentSections)++;
        for (const beatwick::SectionNote& note : section.sectionNotes) {
          EXPECT_TRUE(note.extra.empty());
          EXPECT_GE(note.noteData, 0);
          EXPECT_LE(note.noteData, 7);
          // Position in steps from the section's start. At 100 beats a minute, a note at 2700 ms
          // in the section starting at 2400 ms is at step 2; one at 2710 ms is at 2.07 and fails.
          // The small tolerance only absorbs floating-point error.
          const double inSection = (note.strumTime - sectionStart) / step;
          EXPECT_NEAR(inSection, std::round(inSection), 1e-6) << "off the step grid at " << note.strumTime;
          EXPECT_GE(inSection, -1e-6);
          // The end is exclusive: a note exactly 16 steps in belongs to the next section.
          EXPECT_LT(inSection, steps);
          EXPECT_NEAR(note.sustainLength / step, std::round(note.sustainLength / step), 1e-6) << "sustain not whole steps";
          // The maximum over all ends, because a long sustain can outlast a note that starts after
          // it.
          lastNoteEnd = std::max(lastNoteEnd, note.strumTime + note.sustainLength);
          ++notes;
        }
        // Advanced only after the notes are checked, since they are measured from this section's
        // own start. The sum follows tempo changes, so it ends as the charted length in
        // milliseconds.
        sectionStart += steps * step;
        beats += steps / 4;
      }
      EXPECT_GT(notes, 20);
      EXPECT_GT(playerSections, 2) << "the singers take turns";
      EXPECT_GT(opponentSections, 2) << "the singers take turns";
      EXPECT_GE(beats, song.minBeats);
      // The charted length is the music's length: the tempo matches the audio.
      EXPECT_NEAR(sectionStart / 1000.0, inst.seconds(), 0.03);
      EXPECT_LE(lastNoteEnd / 1000.0 + 2.0, inst.seconds());
    }
  }
}

// Compares each difficulty with the next one up, so together the two subset checks also place
// every easy note in the hard chart.
TEST_F(SongLintTest, HarderChartsAddNotesOnTheSameScore) {
  for (const SongRow& song : songRows()) {
    SCOPED_TRACE(song.title);
    std::vector<std::set<std::pair<long, int>>> sets(3);
    for (int d = 0; d < 3; ++d) {
      auto chart = loadChart(lib("default"), "assets/data/" + song.folder + "/" + song.stem + kSuffixes[d] + ".json");
      for (const beatwick::Section& section : chart->notes) {
        for (const beatwick::SectionNote& note : section.sectionNotes) {
          // Times become whole thousandths of a millisecond, so tiny floating-point differences
          // between charts do not split equal notes: 1500 and 1500.0004 ms both give 1500000.
          // Sustain length is not part of the key, so a note may be held for a different time on
          // another difficulty.
          sets[d].insert({std::lround(note.strumTime * 1000), note.noteData});
        }
      }
    }
    // Normal must have more notes than easy, but hard may equal normal.
    EXPECT_LT(sets[0].size(), sets[1].size());
    EXPECT_LE(sets[1].size(), sets[2].size());
    for (const auto& n : sets[0]) EXPECT_TRUE(sets[1].count(n)) << "an easy note missing from normal";
    for (const auto& n : sets[1]) EXPECT_TRUE(sets[2].count(n)) << "a normal note missing from hard";
  }
}

// Zorrack's normal chart must carry exactly one flagged section. A change is stored on a section,
// so it can only take effect where one starts.
TEST_F(SongLintTest, OneSongChangesTempoAtASectionStart) {
  auto chart = loadChart(lib("default"), "assets/data/zorrack/zorrack.json");
  int changes = 0;
  for (const beatwick::Section& section : chart->notes) {
    if (section.changeBPM) {
      ++changes;
      // Checked before the value is read on the next line, and fatal because there would be
      // nothing to read.
      ASSERT_TRUE(section.bpm);
      // A flag that repeats the chart's opening tempo would not be a real change.
      EXPECT_NE(*section.bpm, chart->bpm);
    }
  }
  EXPECT_EQ(changes, 1);
}

// Covers spellings the song table does not produce, such as a space in the file name or a doubled
// slash for the empty folder. It asks only that each path exists and parses, not what the chart
// holds.
TEST_F(SongLintTest, EveryPathTheScreensBuildFindsAChart) {
  // Story and replay paths use the title with hyphens; play with no chart
  // asks for an empty folder.
  const char* ids[] = {"assets/data/sorvel-nice/sorvel nice.json", "assets/data/sorvel-nice/sorvel nice-easy.json",
                       "assets/data/sorvel-nice/sorvel nice-hard.json", "assets/data//wobbet.json",
                       "assets/data/sorvel/sorvel.json"};
  for (const char* id : ids) {
    // Tested before loading, so a missing path is reported as missing and not as a parse failure.
    ASSERT_TRUE(lib("default").exists(id, host::AssetType::TEXT)) << id;
    EXPECT_NO_THROW(loadChart(lib("default"), id)) << id;
  }
}

}  // namespace
}  // namespace assetpack_test
