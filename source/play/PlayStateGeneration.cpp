// Turning the chart into the play's notes and voices.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/media/Sound.h"
#include "host/Assets.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/play/ChartSpan.h"
#include "source/play/Note.h"
#include "source/play/NoteSkinBatch.h"
#include "source/play/PlayState.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Conductor.h"
#include "source/song/SongOffsetFile.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

struct GenerationCuts {
  int64_t notesDropped = 0;
  int64_t notesOverCap = 0;
  int64_t holdsCut = 0;
  int64_t holdsShortened = 0;
};

// The instrumental's length in ms, 0 when the song has none that plays. The
// sound is decoded into the cache the song's start then plays from.
double musicLength(const Song& song) {
  try {
    const rt::Ref<display::Sound> music = brindlekit::SoundFrontEnd::cache(Paths::inst(song.song));
    return music ? music->length() : 0;
  } catch (const rt::Error&) {
    return 0;
  }
}

// One line for everything of the chart that play left out.
void reportCuts(const Song& song, double limit, const GenerationCuts& cuts) {
  std::string parts;
  const auto add = [&parts](int64_t count, const std::string& what) {
    if (count > 0) parts += (parts.empty() ? "" : "; ") + std::to_string(count) + " " + what;
  };
  const std::string end = rt::Dynamic::floatToString(limit) + " ms";
  add(cuts.notesDropped, "note(s) after the end of the song (" + end + ") dropped");
  add(cuts.notesOverCap, "note(s) past the song's cap of " + std::to_string(ChartCheck::MAX_NOTES) + " notes dropped");
  add(cuts.holdsCut, "hold(s) ran past the end of the song (" + end + ") and were cut there");
  add(cuts.holdsShortened, "hold(s) shortened: the song's holds may have " +
                               std::to_string(ChartSpan::MAX_HOLD_PIECES) + " pieces in all");
  if (!parts.empty()) RT_TRACE(song.song + ": " + parts);
}

}  // namespace

int32_t PlayState::sortByShit(const Note& a, const Note& b) {
  if (a.strumTime < b.strumTime) return -1;
  if (a.strumTime > b.strumTime) return 1;
  return 0;
}

void PlayState::prepareTracks(const Song& song) {
  host::Assets::prepareSound(Paths::inst(song.song));
  if (song.needsVoices) host::Assets::prepareSound(Paths::voices(song.song));
}

void PlayState::generateSong(const std::string&) {
  const Song& song = *SONG;
  Conductor::changeBPM(song.bpm);
  curSong = song.song;

  // A silent voices track stays out of the sound list: the list recycles
  // members that hold no sound, and the next sound played would then be this
  // object, paused and resumed with the voices. Voices that play reuse the
  // member an earlier song's voices left there, so the list does not grow by
  // one with every song.
  if (song.needsVoices) {
    vocals = BkG::sound->list->recycle<brindlekit::BkSound>();
    vocals->loadEmbedded(Paths::voices(song.song));
  } else {
    vocals = rt::make<brindlekit::BkSound>();
  }
  RT_TRACE("loaded vocals");

  notes = rt::make<NoteGroup>();
  add(notes);

  songOffset = SongOffsetFile::readOrCreate(song.song);

  const double step = Conductor::stepCrochet;
  const double shift = settings_.offset + songOffset;
  const double limit = ChartSpan::playLimit(song, musicLength(song));
  GenerationCuts cuts;
  // Every note of the song wears the same skin: it is found once.
  const NoteSkinBatch skins;
  int64_t piecesLeft = ChartSpan::MAX_HOLD_PIECES;
  // The reader keeps a chart within the cap; a chart that reaches play
  // without it (the editor's) is held to it here.
  int64_t headsLeft = ChartCheck::MAX_NOTES;
  double lastNoteEnd = 0;
  for (const Section& section : song.notes) {
    for (const SectionNote& entry : section.sectionNotes) {
      // A note after the end of the song would never be reached.
      if (!(entry.strumTime <= limit)) {
        ++cuts.notesDropped;
        continue;
      }
      if (headsLeft == 0) {
        ++cuts.notesOverCap;
        continue;
      }
      --headsLeft;
      const double time = std::max(0.0, entry.strumTime + shift);
      // The side is decided on the lane as written (3.5 is past 3), the
      // direction on its integer part.
      const bool fractional = entry.laneAsWritten && std::isfinite(*entry.laneAsWritten);
      const double lane = fractional ? *entry.laneAsWritten : entry.noteData;
      const int32_t direction = static_cast<int32_t>(std::trunc(std::fmod(lane, 4.0)));
      const bool player = lane > 3 ? !section.mustHitSection : section.mustHitSection;
      rt::Ref<Note> previous = unspawnNotes.empty() ? nullptr : unspawnNotes.back();

      auto head = rt::make<Note>(time, direction, previous);
      head->sustainLength = ChartSpan::boundedSustain(entry.strumTime, entry.sustainLength, limit);
      if (head->sustainLength != entry.sustainLength && entry.sustainLength > 0) ++cuts.holdsCut;
      // Compared as a double: at an absurd tempo the piece count is past any integer.
      const double wanted = step > 0 ? std::floor(head->sustainLength / step) : 0;
      int64_t pieces = wanted > static_cast<double>(piecesLeft) ? piecesLeft + 1 : static_cast<int64_t>(wanted);
      if (pieces > piecesLeft) {
        // Past the song's allowance the hold keeps only the pieces left.
        pieces = piecesLeft;
        head->sustainLength = static_cast<double>(pieces) * step;
        ++cuts.holdsShortened;
      }
      piecesLeft -= pieces;
      lastNoteEnd = std::max(lastNoteEnd, time + head->sustainLength);
      head->scrollFactor->set(0, 0);
      unspawnNotes.push_back(head);

      for (int64_t k = 0; k < pieces; ++k) {
        auto piece = rt::make<Note>(time + step * static_cast<double>(k) + step, direction, unspawnNotes.back(), true);
        piece->scrollFactor->set(0, 0);
        unspawnNotes.push_back(piece);
        piece->mustPress = player;
        if (player) piece->set_x(piece->x + BkG::width / 2.0);
      }
      head->mustPress = player;
      if (player) head->set_x(head->x + BkG::width / 2.0);
    }
  }
  reportCuts(song, limit, cuts);
  // Without music the song ends at the chart's end, and never sooner than a
  // bar after its last note, so that note is judged and has its outro.
  silentSongEnd_ = std::max(std::min(ChartSpan::end(song), limit) + shift, lastNoteEnd + ChartSpan::bar(song));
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
