#pragma once
// A play harness: the generated pack's libraries (without the song audio, so
// the music clock is moved only by the script), a game off the stage stepped
// by hand at 120 steps a second, and scripted key presses.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/source/PackAssets.h"
#include "tests/source/SourceTestSupport.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/TraceFunction.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/util/BkTimer.h"
#include "host/AssetManifest.h"
#include "source/song/Conductor.h"
#include "source/song/Highscore.h"
#include "source/play/Note.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/song/SongOffsetFile.h"
#include "source/settings/VestoEngineData.h"

namespace beatwick::test {

// Registers the pack's libraries; "songs" (the audio) only when asked.
inline void registerPack(bool withSongs) {
  for (const std::string name :
       {"default", "shared", "wobbet", "week1", "week2", "week3", "week4", "week5", "week6", "pello", "songs"}) {
    if (name == "songs" && !withSongs) continue;
    auto manifest = host::AssetManifest::loadFromFile(packFolder() + "/manifest/" + name + ".json");
    host::Assets::registerLibrary(name, host::AssetLibrary::fromManifest(manifest));
  }
}

// A chart built in code: sections of [time, lane, sustain] notes.
struct ChartNote {
  double time;
  int32_t lane;
  double sustain = 0;
};

inline rt::Ref<Song> makeChart(const std::string& name, double bpm, const std::vector<std::vector<ChartNote>>& sections,
                               bool playerOwnsSections = true) {
  std::vector<Section> list;
  for (const auto& notes : sections) {
    Section section;
    section.mustHitSection = playerOwnsSections;
    for (const ChartNote& n : notes) section.sectionNotes.push_back(SectionNote{n.time, n.lane, n.sustain, {}, std::nullopt});
    list.push_back(section);
  }
  auto song = rt::make<Song>(name, std::move(list), bpm);
  song->needsVoices = false;
  song->speed = 1;
  return song;
}

// One game step at 120 steps a second, and the keys of lanes 0 to 3.
inline constexpr double kStepMs = 1000.0 / 120;
inline const int kLaneKeys[] = {brindlekit::BkKey::LEFT, brindlekit::BkKey::DOWN, brindlekit::BkKey::UP,
                                brindlekit::BkKey::RIGHT};

class PlayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    registerPack(false);
    // Play is always entered through the loader, which sets the week's level.
    Paths::currentLevel = "week0";
    Conductor::initStatics();
    PlayState::initStatics();
    brindlekit::BkG::save->bind("play-test");
    VestoEngineData::initSave();
    Conductor::recalculateTimings();
    PlayerSettings::reset();
    PlayerSettings::init();
    SongOffsetFile::root = scratch.path().string();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    game->_state = rt::make<brindlekit::BkState>();
    savedPauseMenu = PlayScreens::pauseMenu;
    savedGameOver = PlayScreens::gameOver;
    savedFreeplayMenu = PlayScreens::freeplayMenu;
    savedStoryMenu = PlayScreens::storyMenu;
  }
  void TearDown() override {
    if (game && game->_state) game->_state->destroy();
    if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
    PlayScreens::pauseMenu = savedPauseMenu;
    PlayScreens::gameOver = savedGameOver;
    PlayScreens::freeplayMenu = savedFreeplayMenu;
    PlayScreens::storyMenu = savedStoryMenu;
    Conductor::hostClock = nullptr;
    Conductor::shownLead = nullptr;
    PlayState::initStatics();
    PlayerSettings::reset();
    SongOffsetFile::root.clear();
    game = nullptr;
    play = nullptr;
    GameTest::TearDown();
  }

  void setting(const char* key, rt::Dynamic value) { brindlekit::BkG::save->data->set(key, std::move(value)); }
  // The player's own settings (scroll speed 2.4, no bot play, downscroll)
  // and a replay to play instead (speed 1.5, upscroll).
  void prepareReplay() {
    setting("scrollSpeed", rt::Dynamic(2.4));
    setting("botplay", rt::Dynamic(false));
    setting("downscroll", rt::Dynamic(true));
    PlayState::loadRep = true;
    PlayState::rep = rt::make<Replay>("na");
    PlayState::rep->replay.noteSpeed = 1.5;
    PlayState::rep->replay.isDownscroll = false;
  }

  // Switches to a new play of `song` and runs its first step.
  rt::Ref<PlayState> start(const rt::Ref<Song>& song) {
    PlayState::SONG = song;
    play = rt::make<PlayState>();
    game->_requestedState = play;
    step();
    return play;
  }
  // Runs the song clock on `hostMs`, the host's clock as these steps drive
  // it (without it the clock moves by each step's length), so presses can be
  // stamped between two steps.
  void useHostClock() {
    Conductor::hostClock = [this] { return hostMs; };
  }
  // One engine step of 1/120 s.
  void step() {
    hostMs += kStepMs;
    game->_elapsedMS = 1000.0 / 120;
    game->ticks += 8;
    game->step();
    if (game->_state != game->_requestedState && game->_requestedState) switched = true;
  }
  void steps(int count) {
    for (int i = 0; i < count; ++i) step();
  }
  // Steps until the clock reaches `position` ms. Fails instead of hanging
  // when the clock stops first (the song ended, or play was left).
  void runTo(double position) {
    int stalledSteps = 0;
    while (Conductor::songPosition < position) {
      const double before = Conductor::songPosition;
      step();
      stalledSteps = Conductor::songPosition > before ? 0 : stalledSteps + 1;
      if (stalledSteps > 600) {
        ADD_FAILURE() << "the clock stopped at " << Conductor::songPosition << " ms, before " << position;
        return;
      }
    }
  }
  void press(int key) { brindlekit::BkG::keys->getKey(key)->press(); }
  void release(int key) { brindlekit::BkG::keys->getKey(key)->release(); }
  // Presses the key for one step, then lets it go.
  void tap(int key) {
    press(key);
    step();
    release(key);
  }

  ScratchDir scratch;
  double hostMs = 0;
  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<PlayState> play;
  bool switched = false;
  decltype(PlayScreens::pauseMenu) savedPauseMenu, savedGameOver;
  decltype(PlayScreens::storyMenu) savedFreeplayMenu, savedStoryMenu;
};

// A play test that keeps every diagnostic line the play writes.
class TracedPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    rt::setTraceFunction([this](std::string_view, int, std::string_view message) { traces.emplace_back(message); });
  }
  void TearDown() override {
    rt::setTraceFunction(nullptr);
    PlayTest::TearDown();
  }

  std::vector<std::string> traces;
};

}  // namespace beatwick::test
