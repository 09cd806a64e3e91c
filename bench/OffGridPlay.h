#pragma once
// What the judged-offset benchmarks share: a pack chart whose notes are
// replaced by one player's note at a spacing that falls all over the frames,
// and a game on that chart with the settings play finds after the menus
// (no bot play, ghost tapping, no offset), on the stage of the display list.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "bench/PackCharts.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "runtime/Dynamic.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"

namespace bench {

// The window and the song both window benchmarks of judged presses play.
namespace offgrid {
inline constexpr int kWidth = 1280, kHeight = 720;
#if defined(__SANITIZE_ADDRESS__)
inline constexpr double kPlayedMs = 3000;
#else
inline constexpr double kPlayedMs = 16000;
#endif
inline constexpr double kNoteSpacingMs = 347.3;  // no multiple of a frame at any rate
inline constexpr double kHeldMs = 40;
}  // namespace offgrid

// The pack's chart with its tempo and music, its notes replaced by one
// player's note every `spacingMs` from `firstNoteMs` until `playedMs`, lanes
// in turn; `noteTimes` gets their times.
inline rt::Ref<beatwick::Song> offGridChart(const PackChart& packChart, double firstNoteMs, double spacingMs,
                                            double playedMs, std::vector<double>& noteTimes) {
  rt::Ref<beatwick::Song> song = beatwick::Song::loadFromJson(packChart.chart, packChart.folder);
  const double sectionMs = 60000.0 / song->bpm * 4;
  noteTimes.clear();
  for (auto& section : song->notes) {
    section.sectionNotes.clear();
    section.mustHitSection = true;
    section.changeBPM = false;
  }
  for (int k = 0; firstNoteMs + k * spacingMs < playedMs; ++k) {
    const double time = firstNoteMs + k * spacingMs;
    const size_t index = std::min(song->notes.size() - 1, static_cast<size_t>(time / sectionMs));
    beatwick::SectionNote note;
    note.strumTime = time;
    note.noteData = k % 4;
    song->notes[index].sectionNotes.push_back(note);
    noteTimes.push_back(time);
  }
  return song;
}

// A game that plays PlayState::SONG at `rate` updates and draws a second,
// added to the display list's root.
inline rt::Ref<brindlekit::BkGame> addPlayingGame(int width, int height, double rate) {
  auto game = rt::make<brindlekit::BkGame>(width, height, [] { return rt::make<beatwick::PlayState>(); }, 1.0,
                                           static_cast<int>(rate), static_cast<int>(rate), true);
  beatwick::VestoEngineData::initSave();
  beatwick::Conductor::recalculateTimings();
  beatwick::PlayerSettings::reset();
  beatwick::PlayerSettings::init();
  brindlekit::BkG::save->data->set("botplay", rt::Dynamic(false));
  brindlekit::BkG::save->data->set("ghost", rt::Dynamic(true));
  brindlekit::BkG::save->data->set("offset", rt::Dynamic(0));
  display::Lib::current->addChild(game);
  // The benchmark pass runs several window benchmarks on one display at
  // once: another window taking the focus would pause this game, and a
  // paused song never reaches the end the benchmark waits for.
  brindlekit::BkG::autoPause = false;
  return game;
}

}  // namespace bench
