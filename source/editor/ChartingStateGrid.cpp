// The chart editor's grid: pixel and time mapping, note and section edits,
// section moves and the rebuild of the current section's view.
#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <cmath>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "display/BitmapData.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "source/editor/ChartingState.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkMath;
using brindlekit::BkSprite;

namespace {

// The arrow direction of a lane; a lane below 0 (only a chart made in code has
// one) still gets one of the four arrows, so it can be drawn and clicked away.
int32_t directionOf(int32_t lane) { return ((lane % 4) + 4) % 4; }

void appendInteger(std::string& out, int64_t value) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}

}  // namespace

// One row is one step at the section's tempo, as play times the section
// (its lengthInSteps steps): a note is heard where it was placed.
double ChartingState::getYfromStrum(double strumTime) const {
  return BkMath::remapToRange(strumTime, 0, Conductor::stepCrochet, gridBG->y, gridBG->y + GRID_SIZE);
}

double ChartingState::getStrumTime(double y) const {
  return BkMath::remapToRange(y, gridBG->y, gridBG->y + GRID_SIZE, 0, Conductor::stepCrochet);
}

namespace {

// The tempo a section plays at, given the tempo in force before it.
double tempoOf(const Section& section, double tempoBefore) {
  return section.changeBPM && section.bpm && *section.bpm > 0 && std::isfinite(*section.bpm) ? *section.bpm
                                                                                              : tempoBefore;
}

}  // namespace

double ChartingState::sectionStartTime() const { return sectionStartTimeOf(curSection); }

double ChartingState::sectionStartTimeOf(int32_t index) const {
  double tempo = _song->bpm;
  double position = 0;
  const int32_t last = std::min(index, static_cast<int32_t>(_song->notes.size()));
  for (int32_t i = 0; i < last; ++i) {
    const Section& section = _song->notes[static_cast<size_t>(i)];
    tempo = tempoOf(section, tempo);
    // As the clock's tempo map counts it: the section's own steps, none for a negative length.
    position += std::max(section.lengthInSteps, 0) * (60000 / tempo / 4);
  }
  return position;
}

double ChartingState::tempoOfSection(int32_t index) const {
  double tempo = _song->bpm;
  const int32_t last = std::min(index, static_cast<int32_t>(_song->notes.size()) - 1);
  for (int32_t i = 0; i <= last; ++i) tempo = tempoOf(_song->notes[static_cast<size_t>(i)], tempo);
  return tempo;
}

double ChartingState::sectionTimeSpan(const Section& section) const {
  // A section shorter than one step is drawn one step long: the positions
  // on its grid are taken modulo this span, which must not be 0.
  return Conductor::stepCrochet * std::max(section.lengthInSteps, 1);
}

double ChartingState::stepStartTime(int32_t step) const { return _song->bpm / (step * 0.25) / 60; }

std::vector<std::vector<SectionNote>*> ChartingState::getNotes() {
  std::vector<std::vector<SectionNote>*> lists;
  for (Section& section : _song->notes) lists.push_back(&section.sectionNotes);
  return lists;
}

std::optional<size_t> ChartingState::entryIndexOf(const Note* note) const {
  if (!note) return std::nullopt;
  for (int32_t i = 0; i < shownNotes_; ++i) {
    if (notePool_[static_cast<size_t>(i)].get() == note) return static_cast<size_t>(i);
  }
  return std::nullopt;
}

void ChartingState::addNote(const rt::Ref<Note>& note) {
  if (note) {
    appendEntry(SectionNote{note->strumTime, note->noteData, note->sustainLength, {}, std::nullopt});
    return;
  }
  const double mouseX = BkG::mouse ? BkG::mouse->x : 0;
  appendEntry(SectionNote{getStrumTime(dummyArrow->y) + sectionStartTime(),
                          static_cast<int32_t>(std::floor(mouseX / GRID_SIZE)), 0, {}, std::nullopt});
}

void ChartingState::appendEntry(SectionNote entry) {
  Section* section = currentSection();
  if (!section) return;
  section->sectionNotes.push_back(std::move(entry));
  curSelectedNote = NoteRef{curSection, section->sectionNotes.size() - 1};
  updateGrid();
  updateNoteUI();
  chartEdited();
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
  const std::optional<size_t> index = entryIndexOf(note.get());
  if (!index) {
    // Not drawn: there is no entry it stands for in this section.
    lastNote = note;
    return;
  }
  std::vector<size_t> indices{*index};
  deleteEntries(indices);
}

void ChartingState::deleteEntries(std::vector<size_t>& indices) {
  Section* section = currentSection();
  if (!section || indices.empty()) return;
  auto& notes = section->sectionNotes;
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  lastDeletedEntries.clear();
  // The sprite of the last one deleted is kept for undo, out of the pool, so
  // no later rebuild shows another entry with it.
  lastNote = notePool_[indices.back()];
  for (size_t k = indices.size(); k-- > 0;) {
    const size_t i = indices[k];
    if (i >= notes.size()) continue;
    lastDeletedEntries.insert(lastDeletedEntries.begin(), notes[i]);
    notes.erase(notes.begin() + static_cast<std::ptrdiff_t>(i));
    forgetRemovedSelection(curSection, i);
  }
  notePool_.erase(notePool_.begin() + static_cast<std::ptrdiff_t>(indices.back()));
  updateGrid();
  chartEdited();
}

void ChartingState::selectNote(const rt::Ref<Note>& note) {
  if (!currentSection()) return;
  if (const std::optional<size_t> index = entryIndexOf(note.get())) curSelectedNote = NoteRef{curSection, *index};
  updateGrid();
  updateNoteUI();
}

void ChartingState::changeNoteSustain(double value) {
  if (SectionNote* entry = selectedNote()) {
    entry->sustainLength += value;
    entry->sustainLength = std::max(entry->sustainLength, 0.0);
    chartEdited();
  }
  updateNoteUI();
  updateGrid();
}

void ChartingState::clearSection() {
  if (Section* section = currentSection()) {
    section->sectionNotes.clear();
    if (curSelectedNote && curSelectedNote->section == curSection) curSelectedNote.reset();
    chartEdited();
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
  if (!from.empty()) chartEdited();
}

namespace {

// Files notes into sections by the tempo map of the sections themselves (each
// its lengthInSteps steps at the tempo in force), appending sections of 16
// steps for notes past the last one, up to a cap.
class SectionFiler {
 public:
  SectionFiler(std::vector<Section>& sections, double songTempo, size_t maxSections)
      : sections_(sections), tempo_(songTempo), maxSections_(maxSections) {
    for (const Section& section : sections_) extendBy(section);
  }
  // The section holding `time` (its start at or before it); none when reaching it needs too many sections.
  std::optional<size_t> sectionAt(double time, const std::function<Section()>& makeSection) {
    while (!(time < end_)) {
      if (sections_.size() >= maxSections_) return std::nullopt;
      sections_.push_back(makeSection());
      extendBy(sections_.back());
    }
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), time);
    return static_cast<size_t>(std::max<std::ptrdiff_t>(after - starts_.begin() - 1, 0));
  }

 private:
  void extendBy(const Section& section) {
    if (section.changeBPM && section.bpm && *section.bpm > 0 && std::isfinite(*section.bpm)) tempo_ = *section.bpm;
    starts_.push_back(end_);
    end_ += std::max(section.lengthInSteps, 0) * (60000 / tempo_ / 4);
  }

  std::vector<Section>& sections_;
  double tempo_;
  size_t maxSections_;
  std::vector<double> starts_;
  double end_ = 0;
};

// The lane that keeps a note with the same singer in a section of the other owner.
int32_t laneOnOtherHalf(const SectionNote& entry) {
  if (entry.laneAsWritten || entry.noteData < 0 || entry.noteData > 7) return entry.noteData;
  return (entry.noteData + 4) % 8;
}

}  // namespace

void ChartingState::shiftNotes(int32_t sectionsToShift, int32_t stepsToShift, int32_t msToShift) {
  const double beatMs = 60000 / _song->bpm;
  const double shift = (sectionsToShift * 4 + stepsToShift * 0.25) * beatMs + msToShift;
  const auto whole = static_cast<int32_t>(std::trunc(shift / beatMs * 0.25));
  RT_TRACE(rt::Dynamic(shift).toString() + ", " + std::to_string(whole));
  if (refuseShiftOfTimelessNote()) return;

  // The sections keep their lengths, tempos and owners; a forward shift of
  // whole sections puts that many empty song-tempo sections in front, so the
  // later sections' tempo changes still fall where their notes are.
  const int32_t inFront = shift > 0 ? std::max(whole, 0) : 0;
  if (!(static_cast<double>(inFront) + static_cast<double>(_song->notes.size()) <= kMaxSections)) {
    refuseShiftPastSectionCap();
    return;
  }
  std::vector<Section> moved;
  for (int32_t i = 0; i < inFront; ++i) moved.push_back(newSection());
  for (const Section& old : _song->notes) {
    Section copy = old;
    copy.sectionNotes.clear();
    moved.push_back(std::move(copy));
  }
  SectionFiler filer(moved, _song->bpm, static_cast<size_t>(kMaxSections));
  const std::optional<NoteRef> selected = selectedNote() ? curSelectedNote : std::nullopt;
  std::optional<NoteRef> selectedAfter;
  for (size_t d = 0; d < _song->notes.size(); ++d) {
    const Section& old = _song->notes[d];
    for (size_t i = 0; i < old.sectionNotes.size(); ++i) {
      SectionNote entry = old.sectionNotes[i];
      entry.strumTime = std::max(entry.strumTime + shift, 0.0);
      // Filed by the tempo map, as play times it: the section the note is heard in.
      const std::optional<size_t> target = filer.sectionAt(entry.strumTime, [this] { return newSection(); });
      if (!target) {
        refuseShiftPastSectionCap();
        return;
      }
      Section& into = moved[*target];
      // Who sings a note follows its section's owner: a note filed into a
      // section of the other owner changes half, so the same side sings it.
      if (into.mustHitSection != old.mustHitSection) entry.noteData = laneOnOtherHalf(entry);
      into.sectionNotes.push_back(std::move(entry));
      if (selected && selected->section == static_cast<int32_t>(d) && selected->index == i) {
        selectedAfter = NoteRef{static_cast<int32_t>(*target), into.sectionNotes.size() - 1};
      }
    }
  }
  ShiftUndo undo{std::move(_song->notes), selected};
  _song->notes = std::move(moved);
  curSelectedNote = selectedAfter;
  Conductor::mapBPMChanges(*_song);
  updateGrid();
  updateSectionUI();
  updateNoteUI();
  chartEdited();
  // Kept after the autosave of the shift: the next edit lets it go.
  shiftUndo_ = std::move(undo);
}

void ChartingState::refuseShiftPastSectionCap() {
  showMessage("Shift refused: the notes would need more than " + std::to_string(kMaxSections) + " sections");
}

void ChartingState::undoShift() {
  ShiftUndo undo = std::move(*shiftUndo_);
  shiftUndo_.reset();
  _song->notes = std::move(undo.sections);
  curSelectedNote = undo.selected;
  curSection = std::clamp(curSection, 0, static_cast<int32_t>(_song->notes.size()) - 1);
  Conductor::mapBPMChanges(*_song);
  updateGrid();
  updateSectionUI();
  updateNoteUI();
  chartEdited();
  showMessage("Shift undone");
}

bool ChartingState::refuseShiftOfTimelessNote() {
  // A note at no finite time has no place after a shift: none is moved.
  for (size_t d = 0; d < _song->notes.size(); ++d) {
    for (const SectionNote& entry : _song->notes[d].sectionNotes) {
      if (std::isfinite(entry.strumTime)) continue;
      showMessage("Shift refused: a note in section " + std::to_string(d) + ", lane " +
                  std::to_string(entry.noteData) + " has no time to move (" +
                  rt::Dynamic(entry.strumTime).toString() + ")");
      return true;
    }
  }
  return false;
}

Section ChartingState::newSection(int32_t lengthInSteps, bool mustHitSection, bool altAnim) const {
  Section section(lengthInSteps);
  section.mustHitSection = mustHitSection;
  section.altAnim = altAnim;
  section.changeBPM = false;
  section.typeOfSection = 0;
  section.bpm = _song->bpm;
  return section;
}

void ChartingState::addSection(int32_t lengthInSteps) {
  _song->notes.push_back(newSection(lengthInSteps, true, false));
}

void ChartingState::changeSection(int32_t sec, bool updateMusic) {
  // Into the kept scratch text: playback crosses sections without allocating.
  frameText_.assign("changing section");
  appendInteger(frameText_, sec);
  RT_TRACE(frameText_);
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

ChartingState::TempoSpan ChartingState::tempoSpanAt(double time) const {
  // A change that starts exactly at `time` is in force there: a section
  // whose tempo changes owns its first step.
  const BpmChange change = Conductor::lastChangeAt(time);
  const double tempo = change.bpm > 0 ? change.bpm : _song->bpm;
  return {change.songTime, static_cast<double>(change.stepTime), 60000 / tempo / 4};
}

int32_t ChartingState::recalculateSteps() {
  const double musicTime = BkG::sound && BkG::sound->music ? BkG::sound->music->get_time() : 0;
  // Steps since the change in force, at that change's own step length.
  const TempoSpan span = tempoSpanAt(musicTime);
  curStep = rt::Std::int_(span.startStep + std::floor((musicTime - span.startTime) / span.stepLength));
  updateBeat();
  return curStep;
}

double ChartingState::gridHeight() const { return static_cast<double>(GRID_SIZE) * gridRows_; }

void ChartingState::replaceGrid() {
  const Section* section = currentSection();
  // A section shorter than one step still shows one row, so it stays
  // editable; one longer than the length stepper allows shows that many rows
  // (no bitmap of billions of rows).
  const int32_t rows = std::clamp(section ? section->lengthInSteps : 16, 1, kMaxGridRows);
  if (gridBG && rows == gridRows_) return;
  if (!gridBG) {
    gridBG = rt::make<BkSprite>();
    add(gridBG);
    gridPieces = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
    add(gridPieces);
    gridBlackLine = rt::make<BkSprite>();
    // One black pixel column, stretched to the grid's height.
    gridBlackLine->makeGraphic(2, 1, 0xFF000000);
    add(gridBlackLine);
  }
  gridRows_ = rows;
  // A long section's checkerboard would be a texture taller than a graphics
  // card takes (999 rows are 39,960 pixels): it is drawn as pieces of at
  // most kGridPieceRows rows, one under the other. The rows per piece are
  // even, so the squares of the pieces line up; every whole piece shows the
  // same bitmap. The sprites keep their place; a bitmap they no longer show
  // has no other user and leaves the cache.
  const int32_t firstRows = std::min(rows, kGridPieceRows);
  gridBG->set_pixels(brindlekit::BkGridOverlay::createGrid(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * firstRows));
  gridBG->dirty = true;
  gridBG->updateHitbox();
  const int32_t pieces = (rows + kGridPieceRows - 1) / kGridPieceRows - 1;
  while (gridPieces->length < pieces) gridPieces->add(rt::make<BkSprite>());
  rt::Ref<display::BitmapData> whole;
  for (int32_t i = 0; i < gridPieces->length; ++i) {
    BkSprite* piece = gridPieces->at(i);
    const int32_t startRow = (i + 1) * kGridPieceRows;
    const int32_t pieceRows = std::min(kGridPieceRows, rows - startRow);
    piece->set_visible(i < pieces);
    if (i >= pieces) continue;
    if (pieceRows == kGridPieceRows && !whole) {
      whole = brindlekit::BkGridOverlay::createGrid(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8, GRID_SIZE * kGridPieceRows);
    }
    piece->set_pixels(pieceRows == kGridPieceRows
                          ? whole
                          : brindlekit::BkGridOverlay::createGrid(GRID_SIZE, GRID_SIZE, GRID_SIZE * 8,
                                                                   GRID_SIZE * pieceRows));
    piece->dirty = true;
    piece->updateHitbox();
    piece->setPosition(gridBG->x, gridBG->y + static_cast<double>(GRID_SIZE) * startRow);
  }
  gridBlackLine->setGraphicSize(2, static_cast<int32_t>(gridHeight()));
  gridBlackLine->updateHitbox();
  gridBlackLine->setPosition(gridBG->x + gridBG->get_width() * 0.5, 0);
}

void ChartingState::applySectionTempo() {
  // The tempo that times the section's start (sectionStartTime) times its rows.
  Conductor::changeBPM(tempoOfSection(curSection));
}

void ChartingState::renderNote(size_t index, const SectionNote& entry) {
  const Section& section = *currentSection();
  const int32_t lane = entry.noteData;
  if (index >= notePool_.size()) notePool_.push_back(rt::make<Note>(0, 0));
  const rt::Ref<Note>& note = notePool_[index];
  // As a new note of the entry would be: the time clamped at 0, the lane's arrow.
  note->strumTime = std::max(entry.strumTime, 0.0);
  note->noteData = directionOf(lane);
  note->sustainLength = entry.sustainLength;
  note->playHead();
  note->setGraphicSize(GRID_SIZE, GRID_SIZE);
  note->updateHitbox();
  note->set_x(std::floor(lane * GRID_SIZE));
  const double sectionTime = sectionTimeSpan(section);
  const double y = std::floor(getYfromStrum(std::fmod(entry.strumTime - sectionStartTime(), sectionTime)));
  // A note at no finite time sits on the first row, where it can be seen and deleted.
  note->set_y(std::isfinite(y) ? y : gridBG->y);
  if (curSelectedNote && curSelectedNote->section == curSection && curSelectedNote->index == index) lastNote = note;
  curRenderedNotes->add(note);
  if (entry.sustainLength <= 0) return;
  const auto barIndex = static_cast<size_t>(curRenderedSustains->length);
  if (barIndex >= barPool_.size()) {
    auto made = rt::make<BkSprite>();
    // One white pixel column shared by every bar, stretched to the hold's length.
    made->makeGraphic(8, 1, 0xFFFFFFFF);
    barPool_.push_back(made);
  }
  const rt::Ref<BkSprite>& bar = barPool_[barIndex];
  double height = BkMath::remapToRange(entry.sustainLength, 0, sectionTime, 0, gridHeight());
  // The camera follows the strum line, which stays on the grid, so nothing
  // further than a screen below the grid is ever seen: a longer hold is drawn
  // that far (a chart may hold for days).
  const double top = note->y + GRID_SIZE;
  const double reach = gridBG->y + gridHeight() + BkG::height - top;
  if (!(height < reach)) height = reach;
  bar->setGraphicSize(8, std::max(static_cast<int32_t>(std::floor(height)), 1));
  bar->updateHitbox();
  bar->set_x(note->x + GRID_SIZE * 0.5);
  bar->set_y(top);
  curRenderedSustains->add(bar);
}

void ChartingState::updateGrid() {
  if (!_song) return;
  replaceGrid();
  // The sprites stay in their pools; only the groups let go of them.
  while (curRenderedNotes->length > 0) curRenderedNotes->remove(rt::Ref<Note>(curRenderedNotes->at(0)), true);
  while (curRenderedSustains->length > 0) curRenderedSustains->remove(rt::Ref<BkSprite>(curRenderedSustains->at(0)), true);
  shownNotes_ = 0;
  claps.clear();
  // A pooled sprite is about to show another entry: it no longer stands for the selected one.
  if (lastNote && std::find(notePool_.begin(), notePool_.end(), lastNote) != notePool_.end()) lastNote = nullptr;
  applySectionTempo();
  const Section* section = currentSection();
  if (!section) return;
  for (size_t i = 0; i < section->sectionNotes.size(); ++i) {
    renderNote(i, section->sectionNotes[i]);
    ++shownNotes_;
  }
}

}  // namespace beatwick
