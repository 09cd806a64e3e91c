// The chart editor's frame: keys and mouse turned into edits, playback and
// scrubbing of the two tracks, the strum line, hit sounds, the section
// advance while playing, the two information texts and the way back to play.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/input/BkInputState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"
#include "source/editor/ChartingState.h"
#include "source/play/PlayState.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

using brindlekit::BkKey;

// The tabs TAB walks through, in order; it never reaches Assets.
constexpr const char* kTabCycle[] = {"Song", "Section", "Note"};
constexpr int32_t kReachableTabs = 3;

// The tab's place in the TAB order (Assets after the last).
int32_t tabPlace(const std::string& name) {
  for (int32_t i = 0; i < kReachableTabs; ++i) {
    if (name == kTabCycle[i]) return i;
  }
  return kReachableTabs;
}

bool justPressed(int32_t key) {
  return BkG::keys && BkG::keys->checkStatus(key, brindlekit::BkInputStates::JUST_PRESSED);
}
bool held(int32_t key) { return BkG::keys && BkG::keys->checkStatus(key, brindlekit::BkInputStates::PRESSED); }
bool justReleased(int32_t key) {
  return BkG::keys && BkG::keys->checkStatus(key, brindlekit::BkInputStates::JUST_RELEASED);
}

// Another key or the mouse button went down in this frame.
bool otherThanControlJustPressed() {
  if (BkG::mouse && BkG::mouse->get_justPressed()) return true;
  if (!BkG::keys) return false;
  return std::any_of(BkG::keys->_keyListArray.begin(), BkG::keys->_keyListArray.end(),
                     [](const auto& key) { return key->ID != BkKey::CONTROL && key->get_justPressed(); });
}

brindlekit::BkSound* music() { return BkG::sound ? BkG::sound->music.get() : nullptr; }
double musicTime() { return music() ? music()->get_time() : 0; }

// Seconds with up to two decimals in their shortest form ("12.5", "3").
void appendSeconds(std::string& out, double ms) {
  out += rt::Dynamic(brindlekit::BkMath::roundDecimal(ms / 1000, 2)).toString();
}

}  // namespace

void ChartingState::update(double elapsed) {
  updateHeads();
  writeSnapText();
  curStep = recalculateSteps();
  // Keys typed into a field of the panel are the field's: none of them is a command.
  const bool typing = typingInField();
  holdVolumeKeys(typing);
  if (!typing) toggleSnapOnControlAlone();
  Conductor::songPosition = musicTime();
  if (typingShit) _song->song = typingShit->text;
  if (!typing) noteKeys();
  placeStrumLine();
  if (playClaps) playHitSounds();
  advanceSectionWhilePlaying();
  mouseOnGrid();
  if (!typing) {
    commandKeys();
    sectionKeys();
    playbackKeys();
    if (music() && (music()->get_time() < 0 || curStep < 0)) music()->set_time(0);
    if (BkG::mouse && BkG::mouse->wheel != 0) scrubWithWheel(BkG::mouse->wheel);
    scrubWithKeys();
  }
  _song->bpm = tempBpm;
  writeInfoText();
  MusicBeatState::update(elapsed);
}

bool ChartingState::typingInField() const {
  return std::any_of(textFields_.begin(), textFields_.end(), [](const brindlekit::BkInputText* field) {
    return field->hasFocus && field->exists;
  });
}

void ChartingState::holdVolumeKeys(bool hold) {
  if (!BkG::sound || hold == heldVolumeKeys_.held) return;
  // Swapped aside and back: no copies, so a frame that starts or ends typing allocates nothing.
  heldVolumeKeys_.up.swap(BkG::sound->volumeUpKeys);
  heldVolumeKeys_.down.swap(BkG::sound->volumeDownKeys);
  heldVolumeKeys_.mute.swap(BkG::sound->muteKeys);
  heldVolumeKeys_.held = hold;
}

void ChartingState::showMessage(const std::string& text) {
  RT_TRACE(text);
  if (messageText) messageText->show(text);
}

void ChartingState::showMessage(const std::string& what, const std::string& reason) {
  RT_TRACE(what + ": " + reason);
  if (messageText) messageText->show(what, reason);
}

void ChartingState::toggleSnapOnControlAlone() {
  // CONTROL toggles snapping when it is tapped on its own, on its release: a
  // CONTROL held for CONTROL+Z or a CONTROL+click leaves snapping as it was.
  if (justPressed(BkKey::CONTROL)) controlAlone_ = true;
  if (held(BkKey::CONTROL) && otherThanControlJustPressed()) controlAlone_ = false;
  if (justReleased(BkKey::CONTROL)) {
    if (controlAlone_) doSnapShit = !doSnapShit;
    controlAlone_ = false;
  }
}

void ChartingState::writeSnapText() {
  frameText_.assign("Snap: 1/");
  frameText_ += std::to_string(snap);
  frameText_ += doSnapShit ? " (Control to disable)" : " (Snap Disabled, Control to renable)";
  frameText_ += "\nAdd Notes: 1-8 (or click)\n";
  if (snapText && snapText->text != frameText_) snapText->set_text(frameText_);
}

void ChartingState::writeInfoText() {
  frameText_.clear();
  appendSeconds(frameText_, Conductor::songPosition);
  frameText_ += " / ";
  appendSeconds(frameText_, music() ? music()->get_length() : 0);
  frameText_ += "\nSection: ";
  frameText_ += std::to_string(curSection);
  frameText_ += "\nCurStep: ";
  frameText_ += std::to_string(curStep);
  if (bpmTxt && bpmTxt->text != frameText_) bpmTxt->set_text(frameText_);
}

void ChartingState::noteKeys() {
  bool keys[8];
  bool anyKey = false;
  for (int32_t lane = 0; lane < 8; ++lane) anyKey |= keys[lane] = justPressed(BkKey::ONE + lane);
  if (!anyKey) return;
  // Key k takes away the entry of lane k-1 on the strum line; all are found
  // first and removed together, so the pass ends whatever they hold.
  std::vector<size_t> onStrumLine;
  const Section* section = currentSection();
  for (int32_t i = 0; section && i < shownNotes_; ++i) {
    const auto index = static_cast<size_t>(i);
    const int32_t lane = section->sectionNotes[index].noteData;
    if (lane < 0 || lane > 7 || !keys[lane] || !strumLine->overlaps(notePool_[index].get())) continue;
    onStrumLine.push_back(index);
  }
  if (!onStrumLine.empty()) {
    RT_TRACE("deelte note");
    deleteEntries(onStrumLine);
    return;
  }
  for (int32_t lane = 0; lane < 8; ++lane) {
    if (keys[lane]) addNote(rt::make<Note>(Conductor::songPosition, lane));
  }
}

void ChartingState::placeStrumLine() {
  const Section* section = currentSection();
  if (!section) return;
  const double y = getYfromStrum(std::fmod(Conductor::songPosition - sectionStartTime(), sectionTimeSpan(*section)));
  if (std::isfinite(y)) strumLine->set_y(y);
}

void ChartingState::playHitSounds() {
  if (!music() || !music()->get_playing()) return;
  for (int32_t i = 0; i < curRenderedNotes->length; ++i) {
    Note* note = curRenderedNotes->at(i);
    if (!note || !strumLine->overlaps(note)) continue;
    if (std::find(claps.begin(), claps.end(), note) != claps.end()) continue;
    claps.push_back(note);
    if (BkG::sound) BkG::sound->play(Paths::sound("SNAP"));
  }
}

void ChartingState::advanceSectionWhilePlaying() {
  // The section shown moves on only once the position has passed its end,
  // by the section starts the grid itself is drawn from; a step count from
  // the song start would pass a section that a tempo change made shorter.
  if (!(musicTime() >= sectionStartTimeOf(curSection + 1))) return;
  const Section* section = currentSection();
  RT_TRACE(std::to_string(curStep));
  RT_TRACE(std::to_string((section ? section->lengthInSteps : 0) * (curSection + 1)));
  RT_TRACE("DUMBSHIT");
  if (curSection + 1 >= static_cast<int32_t>(_song->notes.size())) {
    // Playback that has run through the most sections a chart may have stays on the last.
    if (static_cast<int32_t>(_song->notes.size()) >= kMaxSections) return;
    addSection();
  }
  changeSection(curSection + 1, false);
}

bool ChartingState::mouseInGrid() const {
  if (!BkG::mouse || !gridBG) return false;
  const auto* section = const_cast<ChartingState*>(this)->currentSection();
  const double rows = section ? std::max(section->lengthInSteps, 1) : 16;
  const double x = BkG::mouse->x;
  const double y = BkG::mouse->y;
  return x > gridBG->x && x < gridBG->x + gridBG->get_width() && y > gridBG->y && y < gridBG->y + GRID_SIZE * rows;
}

void ChartingState::mouseOnGrid() {
  if (!BkG::mouse) return;
  // The cursor goes to the pointer before the click is handled: a click
  // arriving in the same frame as the move must place its note in the row
  // under the pointer, not in the row the cursor was left in last frame.
  moveCursorToPointer();
  if (!BkG::mouse->get_justPressed()) return;
  std::vector<size_t> underPointer;
  for (int32_t i = 0; i < shownNotes_; ++i) {
    if (BkG::mouse->overlaps(notePool_[static_cast<size_t>(i)].get())) underPointer.push_back(static_cast<size_t>(i));
  }
  if (underPointer.empty()) {
    if (mouseInGrid()) addNote();
    return;
  }
  if (held(BkKey::CONTROL)) {
    for (const size_t index : underPointer) selectNote(notePool_[index]);
    return;
  }
  RT_TRACE("tryin to delete note...");
  deleteEntries(underPointer);
}

void ChartingState::moveCursorToPointer() {
  // Outside the grid the cursor stays where it was.
  if (!mouseInGrid()) return;
  dummyArrow->set_x(std::floor(BkG::mouse->x / GRID_SIZE) * GRID_SIZE);
  dummyArrow->set_y(held(BkKey::SHIFT) ? BkG::mouse->y : std::floor(BkG::mouse->y / GRID_SIZE) * GRID_SIZE);
}

void ChartingState::commandKeys() {
  if (justPressed(BkKey::ENTER)) {
    leaveForPlay();
    return;
  }
  if (justPressed(BkKey::E)) changeNoteSustain(Conductor::stepCrochet);
  if (justPressed(BkKey::Q)) changeNoteSustain(-Conductor::stepCrochet);
  if (justPressed(BkKey::TAB)) {
    // By name: the panel orders its tab buttons its own way.
    int32_t place = tabPlace(UI_box->get_selected_tab_id()) + (held(BkKey::SHIFT) ? -1 : 1);
    if (place < 0) place = kReachableTabs - 1;
    if (place >= kReachableTabs) place = 0;
    UI_box->set_selected_tab_id(kTabCycle[place]);
  }
}

void ChartingState::sectionKeys() {
  if (held(BkKey::CONTROL)) {
    if (!justPressed(BkKey::Z)) return;
    if (shiftUndo_) {
      undoShift();
    } else if (lastNote) {
      undoLastNote();
    }
    return;
  }
  const int32_t jump = held(BkKey::SHIFT) ? 4 : 1;
  if (justPressed(BkKey::RIGHT) || justPressed(BkKey::D)) changeSection(curSection + jump);
  if (justPressed(BkKey::LEFT) || justPressed(BkKey::A)) changeSection(curSection - jump);
}

void ChartingState::undoLastNote() {
  const bool drawn = curRenderedNotes->members &&
                     std::any_of(curRenderedNotes->members->begin(), curRenderedNotes->members->end(),
                                 [this](const auto& member) { return member.get() == lastNote.get(); });
  RT_TRACE(drawn ? "delete note" : "add note");
  if (drawn) {
    deleteNote(lastNote);
    return;
  }
  // The deleted note knows only its direction; the entries it took away know their lanes.
  std::vector<SectionNote> removed;
  removed.swap(lastDeletedEntries);
  if (removed.empty()) {
    addNote(lastNote);
    return;
  }
  // Back as they were: a note made from them would clamp a time before 0 ms.
  for (const SectionNote& entry : removed) appendEntry(entry);
}

void ChartingState::playbackKeys() {
  if (justPressed(BkKey::SPACE) && music()) {
    if (music()->get_playing()) {
      pauseTracks();
      claps.clear();
    } else {
      if (vocals) vocals->play();
      music()->play();
    }
  }
  if (justPressed(BkKey::R)) resetSection(held(BkKey::SHIFT));
}

void ChartingState::scrubWithWheel(int32_t wheel) {
  if (!music()) return;
  pauseTracks();
  claps.clear();
  if (doSnapShit) {
    // Snapped to the current step as the tempo map places it: after a tempo
    // change, steps are not all one length from the song start.
    const TempoSpan span = tempoSpanAt(music()->get_time());
    const double stepTime = span.startTime + (curStep - span.startStep) * span.stepLength;
    music()->set_time(stepTime - wheel * span.stepLength / snap);
  } else {
    music()->set_time(music()->get_time() - wheel * Conductor::stepCrochet * 0.4);
  }
  setTracksTime(music()->get_time());
}

void ChartingState::scrubWithKeys() {
  if (!music()) return;
  const bool shift = held(BkKey::SHIFT);
  if (!shift && (held(BkKey::W) || held(BkKey::S))) {
    pauseTracks();
    claps.clear();
    const double by = 700 * BkG::elapsed;
    setTracksTime(music()->get_time() + (held(BkKey::W) ? -by : by));
  } else if (shift && (justPressed(BkKey::W) || justPressed(BkKey::S))) {
    pauseTracks();
    const double by = 2 * Conductor::stepCrochet;
    setTracksTime(music()->get_time() + (justPressed(BkKey::W) ? -by : by));
  }
}

void ChartingState::pauseTracks() {
  if (music()) music()->pause();
  if (vocals) vocals->pause();
}

void ChartingState::setTracksTime(double time) {
  if (music()) music()->set_time(time);
  if (vocals) vocals->set_time(music() ? music()->get_time() : time);
}

void ChartingState::leaveForPlay() {
  // Play takes the song's folder from its name: a name play would refuse is
  // refused here, where the chart is still open to be mended.
  if (!songNameUsable("Play")) return;
  lastSection = curSection;
  PlayState::SONG = _song;
  if (music()) music()->stop();
  if (vocals) vocals->stop();
  BkG::switchState(LoadingState::getNextState(rt::make<PlayState>(), false, PlayState::storyWeek));
}

}  // namespace beatwick
