// The chart editor's grid: pixel and time mapping, note and section edits,
// section moves and the rebuild of the current section's view.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Trace.h"
#include "source/editor/ChartingState.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkMath;
using brindlekit::BkSprite;

namespace {

// One section always spans 16 steps of song time, whatever its length in rows.
constexpr double kStepsPerSectionTime = 16;

// The arrow direction of a lane; a lane below 0 (only a chart made in code has
// one) still gets one of the four arrows, so it can be drawn and clicked away.
int32_t directionOf(int32_t lane) { return ((lane % 4) + 4) % 4; }

}  // namespace

double ChartingState::getYfromStrum(double strumTime) const {
  return BkMath::remapToRange(strumTime, 0, kStepsPerSectionTime * Conductor::stepCrochet, gridBG->y,
                              gridBG->y + gridBG->get_height());
}

double ChartingState::getStrumTime(double y) const {
  return BkMath::remapToRange(y, gridBG->y, gridBG->y + gridBG->get_height(), 0,
                              kStepsPerSectionTime * Conductor::stepCrochet);
}

double ChartingState::sectionStartTime() const {
  double tempo = _song->bpm;
  double position = 0;
  const int32_t last = std::min(curSection, static_cast<int32_t>(_song->notes.size()));
  for (int32_t i = 0; i < last; ++i) {
    const Section& section = _song->notes[static_cast<size_t>(i)];
    if (section.changeBPM && section.bpm && *section.bpm > 0) tempo = *section.bpm;
    position += 4 * (60000 / tempo);
  }
  return position;
}

double ChartingState::stepStartTime(int32_t step) const { return _song->bpm / (step * 0.25) / 60; }

std::vector<std::vector<SectionNote>*> ChartingState::getNotes() {
  std::vector<std::vector<SectionNote>*> lists;
  for (Section& section : _song->notes) lists.push_back(&section.sectionNotes);
  return lists;
}

bool ChartingState::matches(const SectionNote& entry, const Note& note) const {
  return entry.strumTime == note.strumTime && directionOf(entry.noteData) == note.noteData;
}

void ChartingState::addNote(const rt::Ref<Note>& note) {
  Section* section = currentSection();
  if (!section) return;
  SectionNote entry;
  if (note) {
    entry = SectionNote{note->strumTime, note->noteData, note->sustainLength, {}};
  } else {
    const double mouseX = BkG::mouse ? BkG::mouse->x : 0;
    entry = SectionNote{getStrumTime(dummyArrow->y) + sectionStartTime(),
                        static_cast<int32_t>(std::floor(mouseX / GRID_SIZE)), 0, {}};
  }
  section->sectionNotes.push_back(std::move(entry));
  curSelectedNote = NoteRef{curSection, section->sectionNotes.size() - 1};
  updateGrid();
  updateNoteUI();
  autosaveSong();
}

void ChartingState::forgetRemovedSelection(int32_t section, size_t removedIndex) {
  if (!curSelectedNote || curSelectedNote->section != section) return;
  if (curSelectedNote->index == removedIndex) {
    curSelectedNote.reset();
  } else if (curSelectedNote->index > removedIndex) {
    --curSelectedNote->index;
  }
}

void ChartingState::deleteNote(const rt::Ref<Note>& note) {
  lastNote = note;
  Section* section = currentSection();
  if (!section || !note) return;
  auto& notes = section->sectionNotes;
  lastDeletedEntries.clear();
  for (size_t i = notes.size(); i-- > 0;) {
    if (!matches(notes[i], *note)) continue;
    lastDeletedEntries.insert(lastDeletedEntries.begin(), notes[i]);
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i));
    forgetRemovedSelection(curSection, i);
  }
  updateGrid();
}

void ChartingState::selectNote(const rt::Ref<Note>& note) {
  Section* section = currentSection();
  if (!section || !note) return;
  for (size_t i = 0; i < section->sectionNotes.size(); ++i) {
    if (matches(section->sectionNotes[i], *note)) curSelectedNote = NoteRef{curSection, i};
  }
  updateGrid();
  updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
  if (SectionNote* entry = selectedNote()) {
    entry->sustainLength += value;
    entry->sustainLength = std::max(entry->sustainLength, 0.0);
  }
  updateNoteUI();
  updateGrid();
}

void ChartingState::clearSection() {
  if (Section* section = currentSection()) {
    section->sectionNotes.clear();
    if (curSelectedNote && curSelectedNote->section == curSection) curSelectedNote.reset();
  }
  updateGrid();
}

void ChartingState::copySection(int32_t sectionNum) {
  const int32_t target = std::max(curSection, sectionNum);
  const int32_t source = target - sectionNum;
  const auto count = static_cast<int32_t>(_song->notes.size());
  if (target < 0 || target >= count || source < 0 || source >= count) {
    RT_TRACE("no section " + std::to_string(target < 0 || target >= count ? target : source) + " to copy with");
    return;
  }
  Section& to = _song->notes[static_cast<size_t>(target)];
  // A copy of the source's list: copying a section onto itself adds each note once.
  const std::vector<SectionNote> from = _song->notes[static_cast<size_t>(source)].sectionNotes;
  const double offset = Conductor::stepCrochet * (to.lengthInSteps * sectionNum);
  for (const SectionNote& entry : from) {
    SectionNote copy = entry;
    copy.strumTime = entry.strumTime + offset;
    to.sectionNotes.push_back(std::move(copy));
  }
  updateGrid();
}

void ChartingState::shiftNotes(int32_t sectionsToShift, int32_t stepsToShift, int32_t msToShift) {
  const double beatMs = 60000 / _song->bpm;
  const double shift = (sectionsToShift * 4 + stepsToShift * 0.25) * beatMs + msToShift;
  const auto whole = static_cast<int32_t>(std::trunc(shift / beatMs * 0.25));
  RT_TRACE(rt::Dynamic(shift).toString() + ", " + std::to_string(whole));

  const std::optional<NoteRef> selected = selectedNote() ? curSelectedNote : std::nullopt;
  curSelectedNote.reset();

  std::vector<Section> moved;
  if (shift > 0) {
    for (int32_t i = 0; i < whole; ++i) moved.push_back(newSection());
  }
  for (const Section& old : _song->notes) moved.push_back(newSection(16, old.mustHitSection, old.altAnim));
  for (size_t d = 0; d < _song->notes.size(); ++d) {
    const Section& old = _song->notes[d];
    const auto flagsAt = static_cast<size_t>(std::max(static_cast<int32_t>(d) + whole, 0));
    if (flagsAt < moved.size()) {
      moved[flagsAt].mustHitSection = old.mustHitSection;
      moved[flagsAt].altAnim = old.altAnim;
    }
    for (size_t i = 0; i < old.sectionNotes.size(); ++i) {
      SectionNote entry = old.sectionNotes[i];
      const bool wasSelected = selected && selected->section == static_cast<int32_t>(d) && selected->index == i;
      entry.strumTime = std::max(entry.strumTime + shift, 0.0);
      // Notes moved past the last section get sections of their own instead of being lost.
      const auto target = static_cast<size_t>(std::floor(entry.strumTime * 0.25 / beatMs));
      while (moved.size() <= target) moved.push_back(newSection());
      moved[target].sectionNotes.push_back(std::move(entry));
      if (wasSelected) curSelectedNote = NoteRef{static_cast<int32_t>(target), moved[target].sectionNotes.size() - 1};
    }
  }
  _song->notes = std::move(moved);
  updateGrid();
  updateSectionUI();
  updateNoteUI();
}

Section ChartingState::newSection(int32_t lengthInSteps, bool mustHitSection, bool altAnim) {
  Section section(lengthInSteps);
  section.mustHitSection = mustHitSection;
  section.altAnim = altAnim;
  section.changeBPM = false;
  section.typeOfSection = 0;
  return section;
}

void ChartingState::addSection(int32_t lengthInSteps) {
  Section section = newSection(lengthInSteps, true, false);
  section.bpm = _song->bpm;
  _song->notes.push_back(std::move(section));
}

void ChartingState::changeSection(int32_t sec, bool updateMusic) {
  RT_TRACE("changing section" + std::to_string(sec));
  if (sec < 0 || sec >= static_cast<int32_t>(_song->notes.size())) {
    RT_TRACE("bro wtf I AM NULL");
    return;
  }
  RT_TRACE("naw im not null");
  curSection = sec;
  updateGrid();
  if (updateMusic) {
    pauseTracks();
    setTracksTime(sectionStartTime());
    updateCurStep();
  }
  updateGrid();
  updateSectionUI();
}

void ChartingState::resetSection(bool songBeginning) {
  updateGrid();
  pauseTracks();
  double time = sectionStartTime();
  if (songBeginning) {
    time = 0;
    curSection = 0;
  }
  setTracksTime(time);
  updateCurStep();
  updateGrid();
  updateSectionUI();
}

int32_t ChartingState::recalculateSteps() {
  const double musicTime = BkG::sound && BkG::sound->music ? BkG::sound->music->get_time() : 0;
  BpmChange lastChange;
  for (const BpmChange& change : Conductor::bpmChangeMap) {
    if (musicTime > change.songTime) lastChange = change;
  }
  curStep = lastChange.stepTime + static_cast<int32_t>(std::floor((musicTime - lastChange.songTime) /
                                                                   Conductor::stepCrochet));
  updateBeat();
  return curStep;
}

void ChartingState::replaceGrid() {
  const Section* section = currentSection();
  // A section shorter than one step still shows one row, so it stays editable.
  const int32_t rows = std::max(section ? section->lengthInSteps : 16, 1);
  auto grid = brindlekit::BkGridOverlay::create(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * rows);
  replaceBasic(gridBG, grid);
  gridBG = grid;
  auto line = rt::make<BkSprite>(gridBG->x + gridBG->get_width() * 0.5, 0);
  line->makeGraphic(2, std::max(static_cast<int32_t>(gridBG->get_height()), 1), 0xFF000000);
  replaceBasic(gridBlackLine, line);
  gridBlackLine = line;
}

void ChartingState::applySectionTempo() {
  const Section* section = currentSection();
  if (section && section->changeBPM && section->bpm && *section->bpm > 0) {
    Conductor::changeBPM(*section->bpm);
    return;
  }
  double tempo = _song->bpm;
  const int32_t last = std::min(curSection, static_cast<int32_t>(_song->notes.size()));
  for (int32_t i = 0; i < last; ++i) {
    const Section& earlier = _song->notes[static_cast<size_t>(i)];
    if (earlier.changeBPM && earlier.bpm) tempo = *earlier.bpm;
  }
  Conductor::changeBPM(tempo);
}

void ChartingState::renderNote(const SectionNote& entry) {
  const Section& section = *currentSection();
  const int32_t lane = entry.noteData;
  auto note = rt::make<Note>(entry.strumTime, directionOf(lane));
  note->sustainLength = entry.sustainLength;
  note->setGraphicSize(GRID_SIZE, GRID_SIZE);
  note->updateHitbox();
  note->set_x(std::floor(lane * GRID_SIZE));
  const double sectionTime = Conductor::stepCrochet * section.lengthInSteps;
  note->set_y(std::floor(getYfromStrum(std::fmod(entry.strumTime - sectionStartTime(), sectionTime))));
  if (const SectionNote* selected = selectedNote(); selected && selected->strumTime == note->strumTime) lastNote = note;
  curRenderedNotes->add(note);
  if (entry.sustainLength <= 0) return;
  auto bar = rt::make<BkSprite>(note->x + GRID_SIZE * 0.5, note->y + GRID_SIZE);
  double height = BkMath::remapToRange(entry.sustainLength, 0, sectionTime, 0, gridBG->get_height());
  // The camera follows the strum line, which stays on the grid, so nothing
  // further than a screen below the grid is ever seen: a longer hold is drawn
  // that far, not as a bitmap of millions of rows (a chart may hold for days).
  const double reach = gridBG->y + gridBG->get_height() + BkG::height - bar->y;
  if (!(height < reach)) height = reach;
  bar->makeGraphic(8, std::max(static_cast<int32_t>(std::floor(height)), 1));
  curRenderedSustains->add(bar);
}

void ChartingState::updateGrid() {
  if (!_song) return;
  replaceGrid();
  while (curRenderedNotes->length > 0) curRenderedNotes->remove(rt::Ref<Note>(curRenderedNotes->at(0)), true);
  while (curRenderedSustains->length > 0) curRenderedSustains->remove(rt::Ref<BkSprite>(curRenderedSustains->at(0)), true);
  claps.clear();
  applySectionTempo();
  const Section* section = currentSection();
  if (!section) return;
  for (const SectionNote& entry : section->sectionNotes) renderNote(entry);
}

}  // namespace beatwick
