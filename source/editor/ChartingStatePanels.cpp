// The chart editor's tab panels: the Song, Section and Note tabs, their
// callbacks and the widget events they send.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "brindlekit/BkG.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/ui/BkButton.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/editor/ChartingState.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkButton;
using brindlekit::BkG;
using brindlekit::BkText;
using brindlekit::BkUI;
using brindlekit::BkUICheckBox;
using brindlekit::BkUINumericStepper;

namespace {

// A fieldWidth of 0, the default, is passed straight to BkText, so callers that only need a
// caption can leave it out.
rt::Ref<BkText> label(double x, double y, const std::string& text, double fieldWidth = 0) {
  return rt::make<BkText>(x, y, fieldWidth, text);
}

// The initial tick is set before the callback is attached, so building a panel cannot run the
// callback and count as an edit by the user.
rt::Ref<BkUICheckBox> checkBox(double x, double y, const std::string& text, bool checked,
                               BkUICheckBox::Callback callback = nullptr) {
  auto box = rt::make<BkUICheckBox>(x, y, nullptr, nullptr, text, 100);
  box->set_checked(checked);
  box->callback = std::move(callback);
  return box;
}

// Reads as full volume, 1, when there is no sound front end or no music, so the volume dial still
// has a sensible starting value. The setter below does nothing in the same case.
double musicVolume() { return BkG::sound && BkG::sound->music ? BkG::sound->music->get_volume() : 1; }

void setMusicVolume(double volume) {
  if (BkG::sound && BkG::sound->music) BkG::sound->music->set_volume(volume);
}

}  // namespace

// Builds a stepper, then gives it its starting value and name. The name is the key that
// onStepperChange matches on, so it has to agree with a branch there for the dial to have any
// effect. The inner text field, when it is a BkInputText, is also put on textFields_ with the song
// name field.
rt::Ref<BkUINumericStepper> ChartingState::makeStepper(double x, double y, double step, double defaultValue,
                                                       double min, double max, int32_t decimals, double value,
                                                       const std::string& name) {
  auto stepper = rt::make<BkUINumericStepper>(x, y, step, defaultValue, min, max, decimals);
  stepper->set_value(value);
  stepper->name = name;
  if (auto* field = dynamic_cast<brindlekit::BkInputText*>(stepper->text_field.get())) textFields_.push_back(field);
  return stepper;
}

// Builds the Song tab from the current song, tempo and volumes, so _song and UI_box must already
// exist. The buttons and tick boxes here act through their own callbacks, while the named steppers
// act through getEvent and onStepperChange.
void ChartingState::addSongUI() {
  auto nameField = rt::make<brindlekit::BkUIInputText>(10, 10, 70, _song->song, 8);
  typingShit = nameField;
  textFields_.push_back(nameField.get());
  // The typed name reaches _song only when the field loses focus, not on each key press.
  nameField->focusLost = [this] { songNameEntered(); };

  auto voices = checkBox(10, 25, "Has voice track", _song->needsVoices, nullptr);
  // The lambda holds a plain pointer to the box because the box itself stores the lambda.
  // Capturing the Ref would make the box keep itself alive.
  voices->callback = [this, box = voices.get()] {
    _song->needsVoices = box->checked;
    RT_TRACE("CHECKED!");
    chartEdited();
  };
  auto mute = checkBox(10, 200, "Mute Instrumental (in editor)", false);
  mute->callback = [box = mute.get()] { setMusicVolume(box->checked ? 0 : 1); };

  auto save = rt::make<BkButton>(110, 8, "Save", [this] { saveLevel(); });
  // Button positions are chained from the Save button, so moving Save moves these three as well.
  // Reload JSON lands at y 8 + 30 = 38 and load autosave at 68.
  auto reloadAudio = rt::make<BkButton>(save->x + save->get_width() + 10, save->y, "Reload Audio", [this] {
    if (songNameUsable("Reload Audio")) loadSong(_song->song);
  });
  auto reloadJson = rt::make<BkButton>(reloadAudio->x, save->y + 30, "Reload JSON",
                                       [this] { loadJson(rt::StringTools::toLowerCase(_song->song)); });
  auto loadAutosaveButton = rt::make<BkButton>(reloadJson->x, reloadJson->y + 30, "load autosave",
                                               [this] { loadAutosave(); });
  auto reset = rt::make<BkButton>(10, 140, "Reset Chart", [this] { resetChart(); });

  auto bpm = makeStepper(10, 65, 0.1, 1, 1, 5000, 1, Conductor::bpm, "song_bpm");
  auto speed = makeStepper(10, 80, 0.1, 1, 0.1, 10, 1, _song->speed, "song_speed");
  auto vocalVolume = makeStepper(10, 95, 0.1, 1, 0.1, 10, 1, vocals ? vocals->get_volume() : 1, "song_vocalvol");
  auto instVolume = makeStepper(10, 110, 0.1, 1, 0.1, 10, 1, musicVolume(), "song_instvol");
  stepperShiftNoteDial = makeStepper(10, 260, 1, 0, -1000, 1000, 0, 0, "song_shiftnote");
  stepperShiftNoteDialstep = makeStepper(10, 290, 1, 0, -1000, 1000, 0, 0, "song_shiftnotems");
  stepperShiftNoteDialms = makeStepper(10, 320, 1, 0, -1000, 1000, 2, 0, "song_shiftnotems");
  // The dials are read when the button is clicked, not when they change. Truncation goes toward
  // zero, so negative amounts shift by whole units the same way as positive ones.
  auto shift = rt::make<BkButton>(10, 335, "Shift", [this] {
    shiftNotes(static_cast<int32_t>(std::trunc(stepperShiftNoteDial->value)),
               static_cast<int32_t>(std::trunc(stepperShiftNoteDialstep->value)),
               static_cast<int32_t>(std::trunc(stepperShiftNoteDialms->value)));
  });
  auto hitSounds = checkBox(10, instVolume->y + 60, "Play hitsounds", false);
  hitSounds->callback = [this, box = hitSounds.get()] { playClaps = box->checked; };

  auto songTab = rt::make<BkUI>(pugi::xml_node(), UI_box.get());
  songTab->name = "Song";
  songTab->add(nameField);
  songTab->add(reset);
  songTab->add(voices);
  songTab->add(mute);
  songTab->add(save);
  songTab->add(reloadAudio);
  songTab->add(reloadJson);
  songTab->add(loadAutosaveButton);
  songTab->add(bpm);
  songTab->add(label(74, 65, "BPM"));
  songTab->add(speed);
  songTab->add(label(74, 80, "Scroll Speed"));
  songTab->add(vocalVolume);
  songTab->add(label(74, 95, "Vocal Volume"));
  songTab->add(instVolume);
  songTab->add(label(74, 110, "Instrumental Volume"));
  songTab->add(label(10, 245, "Shift Note FWD by (Section)"));
  songTab->add(stepperShiftNoteDial);
  songTab->add(label(10, 275, "Shift Note FWD by (Step)"));
  songTab->add(stepperShiftNoteDialstep);
  songTab->add(label(10, 305, "Shift Note FWD by (ms)"));
  songTab->add(stepperShiftNoteDialms);
  songTab->add(shift);
  songTab->add(hitSounds);
  addAssetsUI(songTab);

  // A scroll factor of 0 pins the panel to the screen while the camera follows the strum line.
  UI_box->scrollFactor->set(0, 0);
  if (BkG::camera) BkG::camera->follow(strumLine);
}

// Empties the notes of every section but keeps the sections themselves, with their lengths, tempos
// and flags. The selection is dropped as well, since the note it stood for is gone.
void ChartingState::resetChart() {
  for (Section& section : _song->notes) {
    if (!section.sectionNotes.empty()) section.sectionNotes.clear();
  }
  curSelectedNote.reset();
  resetSection(true);
  chartEdited();
}

// Builds the Section tab. The tick boxes get no callbacks: their clicks arrive in getEvent, and
// updateSectionUI later refreshes the widgets from the section shown. Without a current section
// the length dial starts at 16 steps.
void ChartingState::addSectionUI() {
  auto sectionTab = rt::make<BkUI>(pugi::xml_node(), UI_box.get());
  sectionTab->name = "Section";
  const Section* section = currentSection();
  stepperLength = makeStepper(10, 10, 4, 0, 0, 999, 0, section ? section->lengthInSteps : 16, "section_length");
  stepperSectionBPM = makeStepper(10, 80, 1, Conductor::bpm, 0, 999, 0, Conductor::bpm, "section_bpm");
  stepperCopy = makeStepper(110, 132, 1, 1, -999, 999, 0, 1, "");
  // With no name, the dial reads as an empty string in onStepperChange and matches no branch. Its
  // value is used only when the copy button is clicked.
  stepperCopy->name.reset();
  auto copy = rt::make<BkButton>(10, 130, "Copy last section",
                                 [this] { copySection(static_cast<int32_t>(std::trunc(stepperCopy->value))); });
  auto clear = rt::make<BkButton>(10, 150, "Clear Section", [this] { clearSection(); });
  auto swap = rt::make<BkButton>(10, 170, "Swap Section", [this] { swapSection(); });
  // getEvent recognises this box and the two below by their caption text, not by name, so a
  // changed caption must be changed there too.
  check_mustHitSection = checkBox(10, 30, "Camera Points to P1?", true);
  check_mustHitSection->name = "check_mustHit";
  // Under the section buttons, inside the panel (a box at 400 would hang below its bottom edge).
  check_altAnim = checkBox(10, 200, "Alternate Animation", false);
  check_altAnim->name = "check_altAnim";
  check_changeBPM = checkBox(10, 60, "Change BPM", false);
  check_changeBPM->name = "check_changeBPM";

  sectionTab->add(stepperLength);
  sectionTab->add(label(74, 10, "Section Length (in steps)"));
  sectionTab->add(stepperSectionBPM);
  sectionTab->add(stepperCopy);
  sectionTab->add(label(174, 132, "sections back"));
  sectionTab->add(check_mustHitSection);
  sectionTab->add(check_altAnim);
  sectionTab->add(check_changeBPM);
  sectionTab->add(copy);
  sectionTab->add(clear);
  sectionTab->add(swap);
  UI_box->addGroup(sectionTab);
}

// Moves each note of the section to the other half of the eight lanes: lane 1 becomes 5, and lane
// 6 becomes (6 + 4) % 8 = 2. Swapping twice restores the section. An empty section is not reported
// as an edit.
void ChartingState::swapSection() {
  Section* section = currentSection();
  if (!section) return;
  for (SectionNote& entry : section->sectionNotes) {
    entry.noteData = (entry.noteData + 4) % 8;
    updateGrid();
  }
  if (!section->sectionNotes.empty()) chartEdited();
}

// Builds the Note tab. Its sustain dial takes its range from the tempo and section length at this
// moment: with a stepCrochet of 100 and 16 steps it moves by 50 and stops at 100 * 16 * 4 = 6400.
void ChartingState::addNoteUI() {
  tab_group_note = rt::make<BkUI>(pugi::xml_node(), UI_box.get());
  tab_group_note->name = "Note";
  writingNotesText = rt::make<brindlekit::BkUIText>(20, 100, 0, "");
  const Section* section = currentSection();
  const double lengthInSteps = section ? section->lengthInSteps : 16;
  stepperSusLength = makeStepper(10, 10, Conductor::stepCrochet / 2, 0, 0, Conductor::stepCrochet * lengthInSteps * 4,
                                 0, 0, "note_susLength");
  tab_group_note->add(stepperSusLength);
  tab_group_note->add(label(74, 10, "Note Sustain Length"));
  tab_group_note->add(rt::make<BkButton>(10, 100, "Apply Data"));
  UI_box->addGroup(tab_group_note);
}

// Routes widget events to the chart. A sender that is not an object becomes a null widget, which
// both casts below turn into a no-op.
void ChartingState::getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic&,
                             const brindlekit::BkUIParams&) {
  rt::Object* widget = sender.isInstance() ? sender.asInstance().get() : nullptr;
  if (name == BkUICheckBox::CLICK_EVENT) {
    auto* box = dynamic_cast<BkUICheckBox*>(widget);
    Section* section = currentSection();
    if (!box || !section) return;
    const std::string text = box->get_text();
    if (text == "Camera Points to P1?") section->mustHitSection = box->checked;
    if (text == "Change BPM") {
      // The old timing has to be captured before the flag changes, because retimeSections uses it
      // to work out how far into the section the music was.
      const SectionTiming before = shownSectionTiming();
      section->changeBPM = box->checked;
      retimeSections(before);
    }
    if (text == "Alternate Animation") section->altAnim = box->checked;
    chartEdited();
    return;
  }
  if (name == BkUINumericStepper::CHANGE_EVENT) {
    if (auto* stepper = dynamic_cast<BkUINumericStepper*>(widget)) onStepperChange(*stepper);
  }
}

// Applies a dial to the chart or the audio according to its name, pulling too low values up first
// and writing the corrected value back to the dial. An unknown name changes nothing.
void ChartingState::onStepperChange(BkUINumericStepper& stepper) {
  const std::string name = stepper.name.value_or("");
  Section* section = currentSection();
  // Taken before any branch touches a length or tempo, since afterwards the old timing could no
  // longer be worked out.
  const SectionTiming before = shownSectionTiming();
  if (name == "section_length" && section) {
    // The dial itself goes down to 0, but a section is kept at 4 steps or more.
    if (stepper.value <= 4) stepper.set_value(4);
    section->lengthInSteps = static_cast<int32_t>(std::trunc(stepper.value));
    retimeSections(before);
  } else if (name == "song_speed") {
    if (stepper.value <= 0) stepper.set_value(0);
    _song->speed = stepper.value;
  } else if (name == "song_bpm") {
    if (stepper.value <= 0) stepper.set_value(1);
    // The song tempo is kept whole, so 150.7 on the dial gives 150. The song and Conductor both
    // receive it before the sections are retimed.
    tempBpm = std::trunc(stepper.value);
    _song->bpm = tempBpm;
    Conductor::changeBPM(tempBpm);
    retimeSections(before);
  } else if (name == "note_susLength") {
    SectionNote* entry = selectedNote();
    // With no note selected there is nothing to change, so this leaves before chartEdited is
    // reached.
    if (!entry) return;
    if (stepper.value <= 0) stepper.set_value(0);
    entry->sustainLength = stepper.value;
    updateGrid();
  } else if (name == "section_bpm" && section) {
    if (stepper.value <= 0.1) stepper.set_value(0.1);
    // A whole tempo below 1 would be no tempo: the section keeps 1 at least.
    section->bpm = std::max(std::trunc(stepper.value), 1.0);
    retimeSections(before);
  } else if (name == "song_vocalvol") {
    if (stepper.value <= 0.1) stepper.set_value(0.1);
    if (vocals) vocals->set_volume(stepper.value);
  } else if (name == "song_instvol") {
    if (stepper.value <= 0.1) stepper.set_value(0.1);
    setMusicVolume(stepper.value);
  }
  // The volumes are the editor's and the shift and copy amounts only wait for their buttons.
  static const char* const kChartSteppers[] = {"section_length", "song_speed", "song_bpm", "note_susLength",
                                              "section_bpm"};
  // The name is a std::string, so find compares text and not pointers. A new dial that writes to
  // the chart needs an entry in this list as well as a branch above.
  if (std::find(std::begin(kChartSteppers), std::end(kChartSteppers), name) != std::end(kChartSteppers)) chartEdited();
}

// Gives the shown section's start and the length of one step in milliseconds, a quarter of a beat:
// at 150 BPM, 60000 / 150 / 4 = 100.
ChartingState::SectionTiming ChartingState::shownSectionTiming() const {
  return {sectionStartTime(), 60000 / tempoOfSection(curSection) / 4};
}

// Keeps the music at the same step of the shown section after a length or tempo edit. For example,
// at 8600 with a section start of 8000 and 100 ms steps, the music is 6 steps in. If the section
// now starts at 10000 with 125 ms steps, it moves to 10000 + 6 * 125 = 10750. The caller must pass
// the timing from before its edit.
void ChartingState::retimeSections(const SectionTiming& before) {
  Conductor::mapBPMChanges(*_song);
  updateGrid();
  const SectionTiming after = shownSectionTiming();
  if (BkG::sound && BkG::sound->music) {
    double stepsIn = (BkG::sound->music->get_time() - before.start) / before.stepLength;
    // A section made shorter than the position: the position goes where the
    // strum line is drawn (its step modulo the length), so the section stays shown.
    const Section* section = currentSection();
    // At least 1, because fmod by a zero length would give NaN. With a length of 4, a position 6
    // steps in wraps to step 2.
    const double length = section ? std::max(section->lengthInSteps, 1) : 16;
    if (stepsIn >= length) stepsIn = std::fmod(stepsIn, length);
    const double time = after.start + stepsIn * after.stepLength;
    // A zero tempo makes the step length infinite, and the result may then be infinite or NaN,
    // which must not reach the tracks. An unchanged time is skipped to avoid a needless seek.
    if (std::isfinite(time) && BkG::sound->music->get_time() != time) setTracksTime(time);
  }
  // Comes last so that the step is worked out after the tempo map and the music position have
  // settled.
  curStep = recalculateSteps();
}

// Autosaves only when the name differs from autosavedName_, so leaving the field without a change
// does not save again.
void ChartingState::songNameEntered() {
  _song->song = typingShit->text;
  if (_song->song != autosavedName_) autosaveSong();
}

// Copies the current section into the Section tab. Checking stepperLength is enough to tell that
// the tab exists, because addSectionUI creates these widgets together. A section with no alternate
// animation setting shows unticked, and one with no tempo of its own shows 0.
void ChartingState::updateSectionUI() {
  const Section* section = currentSection();
  if (!section || !stepperLength) return;
  stepperLength->set_value(section->lengthInSteps);
  check_mustHitSection->set_checked(section->mustHitSection);
  check_altAnim->set_checked(section->altAnim.value_or(false));
  check_changeBPM->set_checked(section->changeBPM);
  stepperSectionBPM->set_value(section->bpm.value_or(0));
}

// With no note selected the dial keeps its last value.
void ChartingState::updateNoteUI() {
  if (const SectionNote* entry = selectedNote(); entry && stepperSusLength) {
    stepperSusLength->set_value(entry->sustainLength);
  }
}

}  // namespace beatwick
