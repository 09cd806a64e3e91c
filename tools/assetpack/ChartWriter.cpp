/*
 * Serialises one song at one difficulty into a JSON string with a streaming RapidJSON writer, so
 * keys appear in call order and each start call needs its matching end. Sections are walked once
 * with a single note cursor shared between them, which relies on the notes being sorted by step.
 * The song-wide fields follow the note array.
 */
#include "tools/assetpack/ChartWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace assetpack {

// Out-of-range values are clamped: -1 gives "-easy" and 7 gives "-hard".
const char* difficultySuffix(int difficulty) {
  static const char* const suffixes[] = {"-easy", "", "-hard"};
  return suffixes[difficulty < 0 ? 0 : difficulty > 2 ? 2 : difficulty];
}

std::string writeChart(const SongInfo& song, const Score& score, int difficulty) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
  w.StartObject();
  w.Key("song");
  w.StartObject();
  w.Key("song");
  w.String(song.title.c_str());
  w.Key("notes");
  w.StartArray();
  // Carried across sections, so each one resumes where the last stopped; notes past the last
  // section's end are not written.
  size_t next = 0;
  for (size_t s = 0; s < score.sections.size(); ++s) {
    const ScoreSection& section = score.sections[s];
    w.StartObject();
    w.Key("sectionNotes");
    w.StartArray();
    const int end = static_cast<int>(s + 1) * kStepsPerSection;
    for (; next < score.notes.size() && score.notes[next].step < end; ++next) {
      const ScoreNote& note = score.notes[next];
      // The loop still advances past a skipped note, so a level 2 note appears only from
      // difficulty 2 up.
      if (note.level > difficulty) continue;
      w.StartArray();
      w.Double(score.timeOfStep(note.step));
      w.Int(note.lane);
      w.Double(note.sustainSteps * score.stepMs(note.step));
      w.EndArray();
    }
    w.EndArray();
    w.Key("lengthInSteps");
    w.Int(kStepsPerSection);
    w.Key("typeOfSection");
    w.Int(0);
    w.Key("mustHitSection");
    w.Bool(section.mustHit);
    w.Key("bpm");
    w.Double(section.bpm);
    w.Key("changeBPM");
    w.Bool(section.changeBPM);
    w.Key("altAnim");
    w.Bool(section.altAnim);
    w.EndObject();
  }
  w.EndArray();
  w.Key("bpm");
  w.Double(song.bpm);
  w.Key("needsVoices");
  w.Bool(true);
  w.Key("speed");
  // At 150 BPM on hard this is 1.0 + 0.6 + 0.2 = 1.8.
  w.Double(1.0 + 0.3 * difficulty + (song.bpm >= 150 ? 0.2 : 0.0));
  w.Key("player1");
  w.String(song.player1.c_str());
  w.Key("player2");
  w.String(song.player2.c_str());
  w.Key("duvVersion");
  w.String(song.duvVersion.c_str());
  w.Key("noteStyle");
  w.String(song.noteStyle.c_str());
  w.Key("stage");
  w.String(song.stage.c_str());
  w.Key("validScore");
  w.Bool(true);
  w.EndObject();
  w.EndObject();
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace assetpack
