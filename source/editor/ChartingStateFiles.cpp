// The chart editor's files: the song's two tracks, reloading the chart from
// its file or from the autosave, the autosave itself and saving the chart
// through the platform's file-save dialog.
#include <algorithm>
#include <cstdio>

#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "runtime/Error.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "source/editor/ChartingState.h"
#include "source/play/PlayState.h"
#include "source/shell/LoadingState.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"

namespace beatwick {

using brindlekit::BkG;

namespace {

// Why the chart text would not open again through the chart reader, or "".
std::string whyChartTextWouldNotReopen(const std::string& text) {
  try {
    Song::parseJSONshit(Song::trimChartText(text));
  } catch (const rt::Error& error) {
    return error.message();
  }
  return "";
}

bool isControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The name with each control character written out ("\u0009"), so a message can show it.
std::string visibleName(const std::string& name) {
  std::string shown;
  for (const char c : name) {
    if (!isControlCharacter(static_cast<unsigned char>(c))) {
      shown += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
    shown += escaped;
  }
  return shown;
}

}  // namespace

bool ChartingState::songNameUsable(const std::string& action) {
  // A tab or another control character in the name is hidden in the field
  // and would end up in the file and folder names.
  if (std::any_of(_song->song.begin(), _song->song.end(),
                  [](char c) { return isControlCharacter(static_cast<unsigned char>(c)); })) {
    showMessage(action + " refused", "the chart's song name \"" + visibleName(_song->song) +
                                         "\" cannot name a song folder");
    return false;
  }
  // The name is the song's folder, its tracks' folder and its chart's file
  // name: play, Save and Reload Audio all need one that names one folder.
  try {
    ChartCheck::requirePlayable(*_song);
  } catch (const rt::Error& error) {
    showMessage(action + " refused", error.message());
    return false;
  }
  return true;
}

void ChartingState::loadSong(const std::string& daSong) {
  if (!BkG::sound) return;
  std::string inst;
  std::string voices;
  try {
    inst = Paths::inst(daSong);
    voices = Paths::voices(daSong);
  } catch (const rt::Error& error) {
    showMessage("No audio loaded", error.message());
    return;
  }
  if (BkG::sound->music) BkG::sound->music->stop();
  BkG::sound->playMusic(inst, 0.6);
  // The voices loaded before go, and their sound list member takes the new
  // ones, so reloading the audio again and again does not grow the list.
  if (vocals) vocals->destroy();
  vocals = BkG::sound->list->recycle<brindlekit::BkSound>();
  vocals->loadEmbedded(voices);
  BkG::sound->music->pause();
  vocals->pause();
  BkG::sound->music->onComplete = [this] {
    vocals->pause();
    vocals->set_time(0);
    BkG::sound->music->pause();
    BkG::sound->music->set_time(0);
    changeSection();
  };
}

void ChartingState::reopenWith(const rt::Ref<Song>& chart) {
  PlayState::SONG = chart;
  BkG::switchState(LoadingState::getNextState(rt::make<ChartingState>(), false, PlayState::storyWeek));
}

void ChartingState::loadJson(const std::string& song) {
  const std::string name = rt::StringTools::toLowerCase(song);
  try {
    reopenWith(Song::loadFromJson(name, name));
  } catch (const rt::Error& error) {
    // The chart file is missing or broken: the chart being edited stays.
    showMessage("Reload JSON refused", error.message());
  }
}

void ChartingState::chartEdited() {
  // An edit after a shift is what an undo takes back next: the shift stays.
  shiftUndo_.reset();
  autosaveSong();
}

void ChartingState::autosaveSong() {
  if (!BkG::save || !BkG::save->data) return;
  autosavedName_ = _song->song;
  BkG::save->data->set("autosave", _song->toJson());
  if (!BkG::save->flush()) showMessage("The autosave could not be written");
}

void ChartingState::loadAutosave() {
  if (!BkG::save || !BkG::save->data) return;
  const rt::Dynamic autosave = BkG::save->data->get("autosave");
  if (!autosave.isString()) {
    showMessage("There is no autosave to load");
    return;
  }
  try {
    reopenWith(Song::parseJSONshit(autosave.asString()));
  } catch (const rt::Error& error) {
    // A damaged autosave is refused; the chart being edited stays.
    showMessage("The autosave cannot be read", error.message());
  }
}

void ChartingState::saveLevel() {
  if (_file) {
    showMessage("A save dialog is already open");
    return;
  }
  if (!songNameUsable("Save")) return;
  const std::string data = _song->toJson();
  if (data.empty()) return;
  // What is written must open again, by the same reader that will open it.
  const std::string problem = whyChartTextWouldNotReopen(data);
  if (!problem.empty()) {
    showMessage("Not saved: the chart could not be opened again", problem);
    return;
  }
  _file = rt::make<host::FileSaveDialog>();
  const bool started = _file->save(rt::StringTools::trim(data), rt::StringTools::toLowerCase(_song->song) + ".json",
                                   [this](const host::FileSaveOutcome& outcome) {
                                     if (outcome.type == host::FileSaveOutcome::COMPLETE) {
                                       onSaveComplete(outcome);
                                     } else if (outcome.type == host::FileSaveOutcome::CANCEL) {
                                       onSaveCancel(outcome);
                                     } else {
                                       onSaveError(outcome);
                                     }
                                   });
  if (!started) {
    _file = nullptr;
    showMessage("Not saved: no save dialog could be opened");
  }
}

void ChartingState::onSaveComplete(const host::FileSaveOutcome& outcome) {
  _file = nullptr;
  showMessage("Saved to " + outcome.path);
}

void ChartingState::onSaveCancel(const host::FileSaveOutcome&) {
  _file = nullptr;
  showMessage("Not saved: the save was cancelled");
}

void ChartingState::onSaveError(const host::FileSaveOutcome& outcome) {
  _file = nullptr;
  showMessage("Not saved", outcome.reason);
}

void ChartingState::clearSong() {
  for (Section& section : _song->notes) section.sectionNotes.clear();
  curSelectedNote.reset();
  updateGrid();
  chartEdited();
}

void ChartingState::loadLevel() { RT_TRACE(_song->toRecord()->get("notes").toString()); }

}  // namespace beatwick
