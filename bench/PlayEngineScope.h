#pragma once
// What the play benchmarks set up before a play and take down after it: the
// engine's statics, the pack's libraries (the songs' audio only when asked),
// the game's statics for week 0, a scratch folder for saved data and song
// offsets, and a stand-in for the menu a finished song opens (an empty
// screen), with traces silenced.
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/BenchPack.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkState.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "host/Assets.h"
#include "host/LocalStore.h"
#include "runtime/TraceFunction.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/SongOffsetFile.h"

namespace bench {

class PlayEngineScope {
 public:
  PlayEngineScope(const std::string& scratchName, bool withSongAudio)
      : scratch_(std::filesystem::temp_directory_path() / scratchName) {
    rt::setTraceFunction([](std::string_view, int, std::string_view) {});
    std::filesystem::create_directories(scratch_);
    host::LocalStore::setRoot(scratch_.string());
    brindlekit::BkG::initStatics();
    host::Assets::reset();
    registerPackLibraries({"default", "shared", "wobbet", "week1", "week2", "week3", "week4", "week5", "week6", "pello"});
    if (withSongAudio) registerPackLibraries({"songs"});
    beatwick::Paths::currentLevel = "week0";
    beatwick::Conductor::initStatics();
    beatwick::PlayState::initStatics();
    beatwick::SongOffsetFile::root = scratch_.string();
    savedFreeplayMenu_ = beatwick::PlayScreens::freeplayMenu;
    beatwick::PlayScreens::freeplayMenu = [] { return rt::make<brindlekit::BkState>(); };
  }
  ~PlayEngineScope() {
    beatwick::PlayScreens::freeplayMenu = savedFreeplayMenu_;
    beatwick::PlayState::initStatics();
    beatwick::PlayerSettings::reset();
    beatwick::SongOffsetFile::root.clear();
    beatwick::Paths::currentLevel.reset();
    host::Assets::reset();
    brindlekit::BkG::shutdown();
    brindlekit::BkPoint::get_pool().clear();
    brindlekit::BkRect::get_pool().clear();
    host::LocalStore::setRoot("");
    std::filesystem::remove_all(scratch_);
    rt::setTraceFunction(nullptr);
  }
  PlayEngineScope(const PlayEngineScope&) = delete;
  PlayEngineScope& operator=(const PlayEngineScope&) = delete;

 private:
  std::filesystem::path scratch_;
  decltype(beatwick::PlayScreens::freeplayMenu) savedFreeplayMenu_;
};

}  // namespace bench
