// The chart editor's creation, its beat hook and the owner icons.
#include "source/editor/ChartingState.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/display/BkGridOverlay.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Trace.h"
#include "source/play/PlayState.h"
#include "source/song/Conductor.h"

namespace beatwick {

using brindlekit::BkG;
using brindlekit::BkSprite;

int32_t ChartingState::lastSection = 0;

namespace {

// The chart edited when play handed none over.
rt::Ref<Song> defaultChart() {
  auto chart = rt::make<Song>("Test", std::vector<Section>{}, 150);
  chart->needsVoices = true;
  chart->player1 = "zov";
  chart->player2 = "tolp";
  chart->duvVersion = "duv";
  chart->noteStyle = "normal";
  chart->stage = "stage";
  chart->speed = 1;
  chart->validScore = false;
  return chart;
}

rt::Ref<BkSprite> plainSprite(double x, double y, int32_t width, int32_t height, uint32_t color) {
  auto sprite = rt::make<BkSprite>(x, y);
  sprite->makeGraphic(std::max(width, 1), std::max(height, 1), color);
  return sprite;
}

}  // namespace

ChartingState::ChartingState(rt::Ref<brindlekit::TransitionData> transIn,
                             rt::Ref<brindlekit::TransitionData> transOut)
    : MusicBeatState(std::move(transIn), std::move(transOut)) {
  // Made before creation, so the switch loads their atlases with the screen.
  player1 = rt::make<Zovrel>(0, 0, "zov");
  player2 = rt::make<Character>(0, 0, "tolp");
}

Section* ChartingState::currentSection() {
  if (!_song || curSection < 0 || curSection >= static_cast<int32_t>(_song->notes.size())) return nullptr;
  return &_song->notes[static_cast<size_t>(curSection)];
}

SectionNote* ChartingState::selectedNote() {
  if (!curSelectedNote || !_song) return nullptr;
  if (curSelectedNote->section < 0 || curSelectedNote->section >= static_cast<int32_t>(_song->notes.size())) {
    return nullptr;
  }
  auto& notes = _song->notes[static_cast<size_t>(curSelectedNote->section)].sectionNotes;
  return curSelectedNote->index < notes.size() ? &notes[curSelectedNote->index] : nullptr;
}

void ChartingState::create() {
  _song = PlayState::SONG ? PlayState::SONG : defaultChart();
  if (!(_song->bpm > 0) || !std::isfinite(_song->bpm)) {
    // No step length follows from such a tempo; the chart is edited at the clock's tempo instead.
    RT_TRACE("The chart's tempo " + rt::Dynamic(_song->bpm).toString() + " is no tempo; editing it at " +
             rt::Dynamic(Conductor::bpm).toString());
    _song->bpm = Conductor::bpm;
  }
  const int32_t shortSections = readShortSectionsAsOneStep();
  autosavedName_ = _song->song;
  // A remembered section past the end of this chart shows its last section.
  curSection = std::clamp(lastSection, 0, std::max(static_cast<int32_t>(_song->notes.size()), 1) - 1);

  replaceGrid();

  auto backing = plainSprite(60, 10, 120, 100, 0xFF000000);
  backing->scrollFactor->set(0, 0);
  backing->set_alpha(0.3);
  snapText = rt::make<brindlekit::BkText>(
      60, 10, 0, "Snap: 1/" + std::to_string(snap) + " (Press Control to unsnap the cursor)\nAdd Notes: 1-8 (or click)\n",
      14);
  snapText->scrollFactor->set(0, 0);

  curRenderedNotes = rt::make<brindlekit::BkTypedGroup<Note>>();
  curRenderedSustains = rt::make<brindlekit::BkTypedGroup<BkSprite>>();
  bullshitUI = rt::make<brindlekit::BkTypedGroup<brindlekit::BkText>>();

  if (BkG::mouse) BkG::mouse->set_visible(true);
  if (BkG::save) BkG::save->bind(kSaveName, std::string(kSavePath));

  tempBpm = _song->bpm;
  addSection();
  updateGrid();
  loadSong(_song->song);
  Conductor::changeBPM(_song->bpm);
  Conductor::mapBPMChanges(*_song);
  // The section shown is timed at its own tempo, as every later redraw does.
  applySectionTempo();

  leftIcon = rt::make<HealthIcon>(_song->player1.value_or(""), false);
  rightIcon = rt::make<HealthIcon>(_song->player2.value_or(""), false);
  for (const auto& icon : {leftIcon, rightIcon}) {
    icon->scrollFactor->set(1, 1);
    icon->setGraphicSize(0, 45);
  }
  add(leftIcon);
  add(rightIcon);
  leftIcon->setPosition(0, -100);
  rightIcon->setPosition(gridBG->get_width() / 2, -100);

  bpmTxt = rt::make<brindlekit::BkText>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor->set(0, 0);
  add(bpmTxt);

  strumLine = plainSprite(0, 50, BkG::width / 2, 4, 0xFFFFFFFF);
  add(strumLine);
  startAtShownSection();
  dummyArrow = plainSprite(0, 0, GRID_SIZE, GRID_SIZE, 0xFFFFFFFF);
  add(dummyArrow);

  UI_box = rt::make<brindlekit::BkUITabMenu>(
      nullptr, std::vector<rt::Ref<brindlekit::BkUITypedButton>>{},
      std::vector<brindlekit::BkUITabMenu::TabDescription>{
          {"Song", "Song Data"}, {"Section", "Section Data"}, {"Note", "Note Data"}, {"Assets", "Assets"}},
      nullptr, true);
  UI_box->resize(300, 400);
  UI_box->set_x(BkG::width / 2.0);
  UI_box->set_y(20);
  add(UI_box);
  addSongUI();
  addSectionUI();
  addNoteUI();
  // The panel may order its tabs its own way; the editor opens on the Song tab.
  UI_box->set_selected_tab_id("Song");
  add(curRenderedNotes);
  add(curRenderedSustains);

  add(backing);
  add(snapText);

  // Under the panel, fixed on screen: what a save, a reload or a refused command came to.
  messageText = rt::make<RefusalNotice>(
      RefusalNotice::Look{UI_box->x, UI_box->y + 410, 620, 14, std::nullopt, std::nullopt, kMessageSeconds});
  add(messageText);
  if (shortSections > 0) {
    showMessage(std::to_string(shortSections) +
                (shortSections == 1 ? " section was shorter than 1 step: it is read as 1 step long"
                                    : " sections were shorter than 1 step: they are read as 1 step long"));
  }
  MusicBeatState::create();
}

void ChartingState::startAtShownSection() {
  // Reopened on a section, the music and the strum line wait at its start: a
  // note added by key lands in the section shown, and playing starts there.
  setTracksTime(sectionStartTime());
  Conductor::songPosition = BkG::sound && BkG::sound->music ? BkG::sound->music->get_time() : sectionStartTime();
  updateCurStep();
  placeStrumLine();
}

int32_t ChartingState::readShortSectionsAsOneStep() {
  // The loader takes any length; a grid needs one row at least to show and
  // edit a section's notes (and a span to place them in).
  int32_t mended = 0;
  for (Section& section : _song->notes) {
    if (section.lengthInSteps >= 1) continue;
    section.lengthInSteps = 1;
    ++mended;
  }
  return mended;
}

void ChartingState::destroy() {
  // An open save dialog closes with the screen; its outcome has nobody to reach.
  _file = nullptr;
  claps.clear();
  holdVolumeKeys(false);
  textFields_.clear();
  // Pooled sprites the groups do not hold are destroyed here, so their bitmaps leave the cache.
  while (curRenderedNotes && curRenderedNotes->length > 0) {
    curRenderedNotes->remove(rt::Ref<Note>(curRenderedNotes->at(0)), true);
  }
  while (curRenderedSustains && curRenderedSustains->length > 0) {
    curRenderedSustains->remove(rt::Ref<BkSprite>(curRenderedSustains->at(0)), true);
  }
  for (const auto& note : notePool_) note->destroy();
  for (const auto& bar : barPool_) bar->destroy();
  notePool_.clear();
  barPool_.clear();
  shownNotes_ = 0;
  // The music outlives the screen; its end must not reach a screen that is gone.
  if (BkG::sound && BkG::sound->music) BkG::sound->music->onComplete = nullptr;
  MusicBeatState::destroy();
}

void ChartingState::beatHit() {
  RT_TRACE("beat");
  MusicBeatState::beatHit();
  if (player2 && !player2->currentAnimStartsWith("sing")) player2->playAnim("idle");
  if (player1) player1->dance();
}

void ChartingState::updateHeads() {
  if (!leftIcon || !rightIcon || !check_mustHitSection) return;
  const std::string one = _song->player1.value_or("");
  const std::string two = _song->player2.value_or("");
  const bool playerOwns = check_mustHitSection->checked;
  leftIcon->animation->play(playerOwns ? one : two);
  rightIcon->animation->play(playerOwns ? two : one);
}

}  // namespace beatwick
