// Turning the chart into the play's notes and voices.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Trace.h"
#include "source/play/ChartSpan.h"
#include "source/play/Note.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/SongOffsetFile.h"

namespace beatwick {

using brindlekit::BkG;

int32_t PlayState::sortByShit(const Note& a, const Note& b) {
  if (a.strumTime < b.strumTime) return -1;
  if (a.strumTime > b.strumTime) return 1;
  return 0;
}

void PlayState::generateSong(const std::string&) {
  const Song& song = *SONG;
  Conductor::changeBPM(song.bpm);
  curSong = song.song;

  vocals = rt::make<brindlekit::BkSound>();
  // A silent voices track stays out of the sound list: the list recycles
  // members that hold no sound, and the next sound played would then be this
  // object, paused and resumed with the voices.
  if (song.needsVoices) {
    vocals->loadEmbedded(Paths::voices(song.song));
    BkG::sound->list->add(vocals);
  }
  RT_TRACE("loaded vocals");

  notes = rt::make<NoteGroup>();
  add(notes);

  songOffset = SongOffsetFile::readOrCreate(song.song);

  const double step = Conductor::stepCrochet;
  const double shift = settings_.offset + songOffset;
  const double holdLimit = ChartSpan::holdLimit(song);
  double lastNoteEnd = 0;
  int32_t holdsCut = 0;
  for (const Section& section : song.notes) {
    for (const SectionNote& entry : section.sectionNotes) {
      const double time = std::max(0.0, entry.strumTime + shift);
      // The side is decided on the lane as written (3.5 is past 3), the
      // direction on its integer part.
      const bool fractional = entry.laneAsWritten && std::isfinite(*entry.laneAsWritten);
      const double lane = fractional ? *entry.laneAsWritten : entry.noteData;
      const int32_t direction = static_cast<int32_t>(std::trunc(std::fmod(lane, 4.0)));
      const bool player = lane > 3 ? !section.mustHitSection : section.mustHitSection;
      rt::Ref<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();

      auto head = rt::make<Note>(time, direction, previous);
      head->sustainLength = ChartSpan::boundedSustain(entry.strumTime, entry.sustainLength, holdLimit);
      if (head->sustainLength != entry.sustainLength && entry.sustainLength > 0) ++holdsCut;
      lastNoteEnd = std::max(lastNoteEnd, time + head->sustainLength);
      head->scrollFactor->set(0, 0);
      unspawnNotes.push_back(head);

      const int32_t pieces = step > 0 ? static_cast<int32_t>(std::floor(head->sustainLength / step)) : 0;
      for (int32_t k = 0; k < pieces; ++k) {
        auto piece = rt::make<Note>(time + step * k + step, direction, unspawnNotes.back(), true);
        piece->scrollFactor->set(0, 0);
        unspawnNotes.push_back(piece);
        piece->mustPress = player;
        if (player) piece->set_x(piece->x + BkG::width / 2.0);
      }
      head->mustPress = player;
      if (player) head->set_x(head->x + BkG::width / 2.0);
    }
  }
  if (holdsCut > 0) {
    RT_TRACE(song.song + ": " + std::to_string(holdsCut) + " hold(s) ran past the end of the song (" +
             rt::Dynamic::floatToString(holdLimit) + " ms) and were cut there");
  }
  // Without music the song ends at the chart's end, and never sooner than a
  // bar after its last note, so that note is judged and has its outro.
  silentSongEnd_ = std::max(ChartSpan::end(song) + shift, lastNoteEnd + ChartSpan::bar(song));
  std::stable_sort(unspawnNotes.begin(), unspawnNotes.end(),
                   [](const rt::Ref<Note>& a, const rt::Ref<Note>& b) { return sortByShit(*a, *b) < 0; });
  // Spawning takes notes from the front; keep them back to front so it pops.
  std::reverse(unspawnNotes.begin(), unspawnNotes.end());
  // Room for every hit the play records and for the notes on screen at once,
  // so hitting and spawning never grow them mid-song.
  saveNotes.reserve(unspawnNotes.size());
  notesHitArray.reserve(unspawnNotes.size());
  if (notes->members) notes->members->reserve(unspawnNotes.size());
  generatedMusic = true;
}

}  // namespace beatwick
