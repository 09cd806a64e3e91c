// The waits a player feels when a screen starts, on the real screens with the
// generated pack's art, drawn by the GL renderer into a hidden window (a
// display server is needed):
//
// - BM_FreeplayAcceptToFirstPlayFrame: ACCEPT on the free-play menu (its
//   first song, normal) to the first frame of play drawn and finished.
//   `totalMs` takes in the menu's own out-transition; `afterTransitionMs` is
//   the frame that sets the play up and draws it, the wait past that fade;
//   `longestFadeFrameMs` the longest frame of the menu between the two (work
//   done ahead shows there), `longestFadeFrameCpuMs` the most main-thread CPU
//   time one of them took. The song is then restarted as the pause menu
//   restarts it: `restartFrameMs` is the frame that sets the new play up and
//   draws it, `restartLongestFadeFrameMs` (and `...CpuMs`) the longest frame
//   of its out-transition. Work moved off a set-up frame into the frames
//   after it still counts: `firstPlaySecondLongestFrameMs` (and `...CpuMs`)
//   is the longest frame of the first second of play after the set-up frame,
//   `restartFirstSecondLongestFrameMs` (and `...CpuMs`) the same after the
//   restart's. Between the two, `playFrameCpuMs` is the median main-thread
//   CPU time of the play's frames in the first 300 ms after its set-up frame
//   (its pictures as the fade uploaded them ahead, large ones as tiles) and
//   `playDrawCalls` the draw calls of the first second's last frame.
// - BM_StoryAcceptToFirstPlayFrame: ACCEPT on the story menu (its first
//   week) to the first frame of play drawn and finished, with the same
//   counters (the menu's one-second confirmation and its out-transition in
//   `totalMs` and `longestFadeFrameMs`), the first second of play's longest
//   frame included.
// - BM_FreeplayAcceptToFirstPlayFrameInSoftwareWindow and
//   BM_StoryAcceptToFirstPlayFrameInSoftwareWindow: the same as the game runs
//   in its software window (what it opens by default where GL's renderer is a
//   software rasteriser): blit mode, the stage drawn by the CPU renderer
//   (its bands on their threads) into a bitmap of the window's size; the
//   window's own copy to the display server is left out.
// - BM_TitleStartToArt: the title screen's start (its first entry of a run,
//   with a renderer as fresh as a new run's) to the first frame that draws
//   its art. `totalMs` takes in the screen's own
//   one-second timer; `afterTimerMs` is the frame the timer fires in, which
//   builds the art and draws it.
//
// The engine runs on the real clock and frames follow each other without a
// pause, each rendered and finished with glFinish, so wall times are what a
// player would wait for; the `*CpuMs` counters are the main thread's CPU time
// (CLOCK_THREAD_CPUTIME_ID) over the same spans. Every figure is the median of
// the runs (5; 1 in a sanitized build, which draws into a 1 x 1 viewport).
// Song audio is registered: the play's set-up opens its tracks as the game
// does (OpenAL's null driver serves).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/Percentile.h"
#include "bench/ThreadClock.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/addons/transition/BkTransitionableState.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/BitmapData.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLRenderer.h"
#include "host/Assets.h"
#include "host/LocalStore.h"
#include "runtime/TraceFunction.h"
#include "source/menus/FreeplayState.h"
#include "source/online/DiscordClient.h"
#include "source/menus/MainMenuState.h"
#include "source/menus/StoryMenuState.h"
#include "source/menus/TitleState.h"
#include "source/play/PlayLaunch.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"
#include "source/song/Highscore.h"
#include "source/song/SongOffsetFile.h"

namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kStartRuns = 1;
#else
constexpr int kStartRuns = 5;
#endif
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr int32_t kKeyEnter = 13;

double wallMs() { return bench::steadyNowMs(); }

double cpuMs() { return bench::threadCpuSeconds() * 1e3; }

double median(const std::vector<double>& values) { return bench::percentile(values, 0.5); }

// A span of wall and main-thread CPU time.
struct Span {
  double wall = 0, cpu = 0;
  static Span now() { return Span{wallMs(), cpuMs()}; }
  Span operator-(const Span& start) const { return Span{wall - start.wall, cpu - start.cpu}; }
};

// Follows the frames of a wait: when the last frame before the wait was over
// began, and the longest of them (wall).
struct FrameWatch {
  explicit FrameWatch(const Span& start) : lastStart(start) {}
  // Called once a frame with whether the wait is over; returns it.
  bool over(bool done) {
    if (done) return true;
    const Span now = Span::now();
    longestMs = std::max(longestMs, (now - lastStart).wall);
    longestCpuMs = std::max(longestCpuMs, (now - lastStart).cpu);
    frames.push_back(now - lastStart);
    lastStart = now;
    return false;
  }
  Span lastStart;
  double longestMs = 0;
  double longestCpuMs = 0;  // the frame of most main-thread CPU time (not always the longest)
  std::vector<Span> frames;  // each frame timed, in order
  // The main-thread CPU time of each frame that began in the first `ms`.
  std::vector<double> cpuOfFramesWithin(double ms) const {
    std::vector<double> cpu;
    double began = 0;
    for (const Span& frame : frames) {
      if (began >= ms) break;
      cpu.push_back(frame.cpu);
      began += frame.wall;
    }
    return cpu;
  }
};

// The longest frame (wall) and the most main-thread CPU one frame took, over
// the runs.
struct LongestFrames {
  std::vector<double> wall, cpu;
  void add(const FrameWatch& watch) {
    wall.push_back(watch.longestMs);
    cpu.push_back(watch.longestCpuMs);
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "Ms"] = median(wall);
    state.counters[name + "CpuMs"] = median(cpu);
  }
};

// One span a run; reported as the medians `<name>Ms` and `<name>CpuMs`.
struct SpanSeries {
  std::vector<double> wall, cpu;
  void add(const Span& span) {
    wall.push_back(span.wall);
    cpu.push_back(span.cpu);
  }
  void report(benchmark::State& state, const std::string& name) const {
    state.counters[name + "Ms"] = median(wall);
    state.counters[name + "CpuMs"] = median(cpu);
  }
};

// The game on a stage of its own, drawn with the GL renderer, with the pack,
// the fonts, the save and the players as the title screen leaves them.
class ScreenWorld {
 public:
  explicit ScreenWorld(bool software = false) : software_(software) {
    rt::setTraceFunction([](std::string_view, int, std::string_view) {});
    scratch_ = fs::temp_directory_path() / "beatwick-start-bench";
    fs::create_directories(scratch_);
    host::LocalStore::setRoot(scratch_.string());
    if (software_) {
      canvas_ = rt::make<display::BitmapData>(kScreenWidth, kScreenHeight, false, 0xFF000000u);
    } else {
      bench::SystemAllocations systemAllocations;
      app_ = bench::openHiddenGLWindow(kScreenWidth, kScreenHeight);
      renderer_ = std::make_unique<display::GLRenderer>();
    }
    brindlekit::BkG::initStatics();
    host::Assets::reset();
    bench::registerPackLibraries(
        {"default", "shared", "wobbet", "week1", "week2", "week3", "week4", "week5", "week6", "pello", "songs"});
    brindlekit::BkAssets::registerFonts(bench::packFolder() + "/");
    beatwick::Conductor::initStatics();
    beatwick::PlayState::initStatics();
    beatwick::Highscore::initStatics();
    beatwick::SongOffsetFile::root = scratch_.string();
    beatwick::TitleState::versionAddress = [] { return std::string(); };
    stage_ = rt::make<display::Stage>(kScreenWidth, kScreenHeight, 120);
    if (software_) {
      // The game picks blit mode from the window's stage, found through the root.
      stage_->contextType = "software";
      root_ = rt::make<display::Sprite>();
      stage_->addChild(root_);
      display::Lib::current = root_;
    }
    game_ = rt::make<brindlekit::BkGame>(kScreenWidth, kScreenHeight, [] { return rt::make<brindlekit::BkState>(); }, 1.0, 120,
                                         120, true);
    const double origin = wallMs();
    game_->getTimer = [origin] { return static_cast<int32_t>(wallMs() - origin); };
    stage_->addChild(game_);
    frame();
  }
  ~ScreenWorld() {
    leave();
    if (game_->_state) game_->_state->destroy();
    stage_->removeChildren();
    if (root_) display::Lib::current = nullptr;
    game_ = nullptr;
    stage_ = nullptr;
    beatwick::DiscordClient::stop();
    beatwick::PlayerSettings::reset();
    resetMenuStatics();
    beatwick::PlayState::initStatics();
    beatwick::SongOffsetFile::root.clear();
    beatwick::Paths::currentLevel.reset();
    beatwick::Conductor::initStatics();
    host::Assets::reset();
    brindlekit::BkG::shutdown();
    brindlekit::BkPoint::get_pool().clear();
    brindlekit::BkRect::get_pool().clear();
    host::LocalStore::setRoot("");
    {
      bench::SystemAllocations systemAllocations;
      renderer_.reset();
      app_ = nullptr;
    }
    fs::remove_all(scratch_);
    rt::setTraceFunction(nullptr);
  }
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;

  static void resetMenuStatics() {
    beatwick::TitleState::resetStatics();
    beatwick::MainMenuState::resetStatics();
    beatwick::StoryMenuState::resetStatics();
    brindlekit::BkTransitionableState::resetStatics();
    beatwick::PlayLaunch::current = beatwick::PlayChoice{};
  }

  // What the title leaves behind: the game's save, the settings, the players
  // and the default transitions.
  void afterTitle() {
    brindlekit::BkG::save->bind(beatwick::TitleState::SAVE_NAME, std::string(beatwick::TitleState::SAVE_PATH));
    beatwick::VestoEngineData::initSave();
    beatwick::PlayerSettings::init();
    beatwick::TitleState::makeDefaultTransitions();
  }

  // One pass of the loop: the engine's steps due by the clock and its draw,
  // then the stage rendered and finished.
  void frame() {
    game_->onEnterFrame();
    if (software_) {
      canvas_->fillRect(canvas_->rect(), 0xFF000000u | stage_->color);
      canvas_->draw(*stage_);
      return;
    }
    bench::SystemAllocations systemAllocations;  // the driver's own, as it builds programs
    renderer_->render(*stage_, bench::benchViewport(kScreenWidth), bench::benchViewport(kScreenHeight), stage_->color);
    glFinish();
  }
  // Frames until `done` holds after one (at most `limitMs` of wall time).
  // The limit only stops a run that never gets there: a sanitized build on a
  // busy machine (the test pass runs beside the benchmarks) takes several
  // seconds from ACCEPT to play, so it is set well past that.
  bool framesUntil(const std::function<bool()>& done, double limitMs = 60000) {
    const double end = wallMs() + limitMs;
    while (wallMs() < end) {
      frame();
      if (done()) return true;
    }
    return false;
  }
  void runFor(double ms) {
    const double end = wallMs() + ms;
    while (wallMs() < end) frame();
  }
  // Frames for `ms` of wall time, each timed into `watch`.
  void watchFramesFor(double ms, FrameWatch& watch) {
    const double end = wallMs() + ms;
    framesUntil([&] {
      watch.over(false);
      return wallMs() >= end;
    });
  }
  int drawCalls() const { return renderer_ ? renderer_->drawCalls() : 0; }
  // Holds a key down until the engine has stepped once, then lets it go.
  void tap(int32_t keyCode) {
    brindlekit::BkG::keys->getKey(keyCode)->press();
    const int64_t steps = game_->steps;
    framesUntil([&] { return game_->steps > steps; });
    brindlekit::BkG::keys->getKey(keyCode)->release();
  }
  // A renderer of its own, as a new run of the game starts with: programs
  // are built and textures uploaded afresh.
  void freshRenderer() {
    if (software_) return;
    bench::SystemAllocations systemAllocations;
    renderer_ = nullptr;
    renderer_ = std::make_unique<display::GLRenderer>();
  }
  void switchTo(const rt::Ref<brindlekit::BkState>& screen) { brindlekit::BkG::switchState(screen); }
  brindlekit::BkState* current() const { return game_->_state.get(); }
  // Back to an empty screen with no music: what was loaded for the last
  // screen is let go as a switch lets it go.
  void leave() {
    if (brindlekit::BkG::sound && brindlekit::BkG::sound->music) brindlekit::BkG::sound->music->stop();
    brindlekit::BkTransitionableState::skipNextTransOut = true;
    switchTo(rt::make<brindlekit::BkState>());
    framesUntil([&] { return game_->_state == game_->_requestedState; });
  }

 private:
  bool software_;
  fs::path scratch_;
  rt::Ref<host::Application> app_;
  rt::Ref<display::BitmapData> canvas_;  // the software window's picture
  rt::Ref<display::Sprite> root_;
  std::unique_ptr<display::GLRenderer> renderer_;
  rt::Ref<display::Stage> stage_;
  rt::Ref<brindlekit::BkGame> game_;
};

// What one menu's ACCEPT into play gave, over the runs.
struct IntoPlay {
  SpanSeries total, afterTransition;
  LongestFrames fade, firstPlaySecond;
  void report(benchmark::State& state) const {
    total.report(state, "total");
    afterTransition.report(state, "afterTransition");
    fade.report(state, "longestFadeFrame");
    firstPlaySecond.report(state, "firstPlaySecondLongestFrame");
  }
};

constexpr double kFirstPlayMs = 1000;

// Play frames whose median main-thread CPU time is `playFrameCpuMs`: those
// that begin in the first 300 ms after the set-up frame.
constexpr double kPlayFrameMedianMs = 300;

// The first second of play after its set-up frame: its longest frame; the
// median CPU time of its first kPlayFrameMedianMs of frames is returned.
double watchFirstPlaySecond(ScreenWorld& world, LongestFrames& into) {
  FrameWatch play(Span::now());
  world.watchFramesFor(kFirstPlayMs, play);
  into.add(play);
  return median(play.cpuOfFramesWithin(kPlayFrameMedianMs));
}

// Opens `menu`, waits through its in-transition and a moment to choose, then
// ACCEPT; false when no play began.
bool acceptIntoPlay(ScreenWorld& world, const rt::Ref<brindlekit::BkState>& menu, IntoPlay& into,
                    std::vector<double>* playFrameCpu = nullptr) {
  world.switchTo(menu);
  world.framesUntil([&] { return world.current() == menu.get() && !menu->subState && !menu->_requestedSubState; });
  world.runFor(500);
  const Span accept = Span::now();
  world.tap(kKeyEnter);
  FrameWatch fade(accept);
  const bool reached = world.framesUntil(
      [&] { return fade.over(beatwick::PlayState::instance && world.current() == beatwick::PlayState::instance); });
  const Span end = Span::now();
  if (!reached) return false;
  into.total.add(end - accept);
  into.afterTransition.add(end - fade.lastStart);
  into.fade.add(fade);
  const double playCpu = watchFirstPlaySecond(world, into.firstPlaySecond);
  if (playFrameCpu) playFrameCpu->push_back(playCpu);
  return true;
}

void freeplayIntoPlay(benchmark::State& state, bool software) {
  if (!bench::packAndDisplayPresent(state)) return;
  ScreenWorld world(software);
  world.afterTitle();
  IntoPlay into;
  SpanSeries restartFrames;
  LongestFrames restartFade, restartFirstSecond;
  std::vector<double> playFrameCpu, playDrawCalls;
  for (auto _ : state) {
    auto menu = rt::make<beatwick::FreeplayState>();
    if (!acceptIntoPlay(world, menu, into, &playFrameCpu)) {
      state.SkipWithError("ACCEPT did not start the play");
      return;
    }
    playDrawCalls.push_back(world.drawCalls());
    // The song restarted as the pause menu restarts it, out-transition and all.
    beatwick::PlayState* first = beatwick::PlayState::instance;
    const Span restart = Span::now();
    brindlekit::BkG::resetState();
    FrameWatch restartWait(restart);
    const bool restarted = world.framesUntil([&] {
      return restartWait.over(beatwick::PlayState::instance != first && world.current() == beatwick::PlayState::instance);
    });
    if (!restarted) {
      state.SkipWithError("the song did not restart");
      return;
    }
    restartFrames.add(Span::now() - restartWait.lastStart);
    restartFade.add(restartWait);
    watchFirstPlaySecond(world, restartFirstSecond);
    state.PauseTiming();
    menu = nullptr;
    world.leave();
    state.ResumeTiming();
  }
  into.report(state);
  restartFrames.report(state, "restartFrame");
  restartFade.report(state, "restartLongestFadeFrame");
  restartFirstSecond.report(state, "restartFirstSecondLongestFrame");
  state.counters["playFrameCpuMs"] = median(playFrameCpu);
  state.counters["playDrawCalls"] = median(playDrawCalls);
}

void BM_FreeplayAcceptToFirstPlayFrame(benchmark::State& state) { freeplayIntoPlay(state, false); }
BENCHMARK(BM_FreeplayAcceptToFirstPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns);
void BM_FreeplayAcceptToFirstPlayFrameInSoftwareWindow(benchmark::State& state) { freeplayIntoPlay(state, true); }
BENCHMARK(BM_FreeplayAcceptToFirstPlayFrameInSoftwareWindow)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns);

void storyIntoPlay(benchmark::State& state, bool software) {
  if (!bench::packAndDisplayPresent(state)) return;
  ScreenWorld world(software);
  world.afterTitle();
  IntoPlay into;
  for (auto _ : state) {
    auto menu = rt::make<beatwick::StoryMenuState>();
    if (!acceptIntoPlay(world, menu, into)) {
      state.SkipWithError("ACCEPT did not start the week");
      return;
    }
    state.PauseTiming();
    menu = nullptr;
    world.leave();
    state.ResumeTiming();
  }
  into.report(state);
}

void BM_StoryAcceptToFirstPlayFrame(benchmark::State& state) { storyIntoPlay(state, false); }
BENCHMARK(BM_StoryAcceptToFirstPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns);
void BM_StoryAcceptToFirstPlayFrameInSoftwareWindow(benchmark::State& state) { storyIntoPlay(state, true); }
BENCHMARK(BM_StoryAcceptToFirstPlayFrameInSoftwareWindow)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns);

void BM_TitleStartToArt(benchmark::State& state) {
  if (!bench::packAndDisplayPresent(state)) return;
  ScreenWorld world;
  SpanSeries total, afterTimer;
  for (auto _ : state) {
    ScreenWorld::resetMenuStatics();  // the title's first entry of a run
    world.freshRenderer();
    auto title = rt::make<beatwick::TitleState>();
    const Span start = Span::now();
    world.switchTo(title);
    FrameWatch timer(start);
    const bool reached = world.framesUntil([&] { return timer.over(title->pelloDance != nullptr); });
    const Span end = Span::now();
    if (!reached) {
      state.SkipWithError("the title did not show its art");
      return;
    }
    total.add(end - start);
    afterTimer.add(end - timer.lastStart);
    state.PauseTiming();
    title = nullptr;
    world.leave();
    state.ResumeTiming();
  }
  total.report(state, "total");
  afterTimer.report(state, "afterTimer");
}
BENCHMARK(BM_TitleStartToArt)->Unit(benchmark::kMillisecond)->Iterations(kStartRuns);

}  // namespace
