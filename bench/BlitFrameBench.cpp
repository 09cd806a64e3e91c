// Whole frames of the title screen (argument screen 0) and of the bot playing
// a song (screen 1) drawn in blit mode (blit 1: a window without GL, the
// cameras' buffers and the stage drawn on the CPU and copied to the window's
// surface) against the same frames through GL (blit 0: Mesa's software
// driver, whose rasteriser runs on threads of its own) in a hidden
// 1280 x 720 window of the same display server. Blit frames are drawn with
// the CPU renderer's bands on its threads (threads 1) or on the main thread
// alone (threads 0); GL runs once a screen.
//
// Frames follow each other as fast as they are drawn, each one given 1/120 s
// of game time. Counters: wall time and main-thread CPU time
// (CLOCK_THREAD_CPUTIME_ID) per frame, median and 90th percentile, and the
// frames per second the median wall time gives. Compare on the same pinned
// cores (taskset), runs interleaved. Needs a display server; a sanitized
// build draws a few frames only, through GL without the driver's draws.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/GLCallScope.h"
#include "bench/PackCharts.h"
#include "bench/Percentile.h"
#include "bench/PlayEngineScope.h"
#include "bench/SmokePass.h"
#include "bench/ThreadClock.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "display/RowBandPool.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "source/menus/TitleState.h"
#include "source/online/DiscordClient.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/song/Conductor.h"

namespace blitbench {

namespace fs = std::filesystem;
using beatwick::PlayState;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 120;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kWarmFrames = 5, kTimedFrames = 5;
#else
constexpr int kWarmFrames = 120, kTimedFrames = 240;
#endif
// Frames of set-up and count-in before the song must have started.
constexpr int kMostFramesBeforePlay = 120 * 30;

struct Clocks {
  double wallUs = 0;
  double cpuUs = 0;  // the main thread's
};

Clocks clocksNow() {
  const auto wall = std::chrono::steady_clock::now().time_since_epoch();
  return {std::chrono::duration<double, std::micro>(wall).count(), bench::threadCpuSeconds() * 1e6};
}

// A hidden window of the benchmark's size, drawn through GL or without it.
rt::Ref<host::Application> openWindow(bool blit) {
  bench::SystemAllocations systemAllocations;
  if (!blit) return bench::openHiddenGLWindow(kWidth, kHeight);
  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  attributes.hidden = true;
  attributes.resizable = false;
  attributes.context.type = "software";
  app->createWindow(attributes);
  return app;
}

// The settings play finds after the menus; the bot plays, the frame counter
// is shown.
void applyPlaySettings(beatwick::Main& root) {
  beatwick::VestoEngineData::initSave();
  beatwick::Conductor::recalculateTimings();
  beatwick::PlayerSettings::reset();
  beatwick::PlayerSettings::init();
  for (const char* key : {"botplay", "fps"}) brindlekit::BkG::save->data->set(key, rt::Dynamic(true));
  root.toggleFPS(true);
}

// The game's clock: 1/120 s a frame however long the frame took, so that
// every frame steps the game once and draws it, in either mode.
double gameMs = 0;

// Runs the game from `root`'s first state until `ready` holds (or the set-up
// runs too long), then times frames; returns them empty when never ready.
template <class Ready>
std::vector<Clocks> timeFrames(host::Application& app, beatwick::Main& root, Ready ready) {
  brindlekit::BkGame* timed = nullptr;
  const auto frame = [&] {
    // Sanitized runs leave GL's draws out: their software driver rasterises
    // on this thread, far below the frame rate.
    std::optional<bench::GLCallScope> driverDraws;
    if (bench::kSanitizedGL) driverDraws.emplace(bench::GLCallScope::Draws::Skipped);
    if (root.game && root.game.get() != timed) {
      // Taken over from the real clock where it stands.
      timed = root.game.get();
      gameMs = display::Lib::getTimer();
      timed->getTimer = [] { return static_cast<int32_t>(gameMs); };
    }
    gameMs += kFrameMs;
    app.advanceFrame(kFrameMs);
  };
  std::vector<Clocks> frames;
  frames.reserve(kTimedFrames);
  for (int i = 0; i < kMostFramesBeforePlay && !ready(); ++i) frame();
  if (!ready()) return frames;
  for (int i = 0; i < kWarmFrames; ++i) frame();
  for (int i = 0; i < kTimedFrames && ready(); ++i) {
    const Clocks start = clocksNow();
    frame();
    const Clocks end = clocksNow();
    frames.push_back({end.wallUs - start.wallUs, end.cpuUs - start.cpuUs});
  }
  return frames;
}

std::vector<Clocks> runScreen(host::Application& app, bool play) {
  bench::PlayEngineScope engine("beatwick-blit-frame-bench", false);
  auto root = rt::make<beatwick::Main>();
  if (play) {
    const bench::PackChart chart = bench::hardestChartOn(bench::kPackStages[0]);
    if (chart.chart.empty()) return {};
    PlayState::SONG = beatwick::Song::loadFromJson(chart.chart, chart.folder);
    root->initialState = [] { return rt::make<PlayState>(); };
  } else {
    // Straight to the title itself, past the intro lines.
    beatwick::TitleState::resetStatics();
    beatwick::TitleState::initialized = true;
    beatwick::TitleState::versionAddress = [] { return std::string(); };
    root->initialState = [] { return rt::make<beatwick::TitleState>(); };
  }
  display::Lib::current->addChild(root);
  applyPlaySettings(*root);
  const auto ready = [&] {
    if (!root->game || !root->game->_state) return false;
    if (!play) return dynamic_cast<beatwick::TitleState*>(root->game->_state.get()) != nullptr;
    return PlayState::instance && root->game->_state.get() == PlayState::instance &&
           !PlayState::instance->startingSong;
  };
  std::vector<Clocks> frames = timeFrames(app, *root, ready);
  if (root->game && root->game->_state) root->game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(root);
  beatwick::TitleState::resetStatics();
  beatwick::DiscordClient::stop();  // the title starts the presence thread
  return frames;
}

void reportFrames(benchmark::State& state, const std::vector<Clocks>& frames) {
  std::vector<double> wall, cpu;
  for (const Clocks& f : frames) {
    wall.push_back(f.wallUs);
    cpu.push_back(f.cpuUs);
  }
  const double wallMedian = bench::percentile(wall, 0.5);
  state.counters["wall_p50_us"] = wallMedian;
  state.counters["wall_p90_us"] = bench::percentile(wall, 0.9);
  state.counters["cpu_p50_us"] = bench::percentile(cpu, 0.5);
  state.counters["cpu_p90_us"] = bench::percentile(cpu, 0.9);
  state.counters["fps"] = wallMedian > 0 ? 1e6 / wallMedian : 0;
  state.counters["frames"] = static_cast<double>(frames.size());
}

void BM_BlitAndGLFrames(benchmark::State& state) {
  if (!bench::packAndDisplayPresent(state)) return;
  const bool play = state.range(0) != 0;
  const bool blit = state.range(1) != 0;
  const bool threaded = state.range(2) != 0;
  display::RowBandPool::setEnabled(threaded);
  rt::Ref<host::Application> app = openWindow(blit);
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  std::unique_ptr<display::StageHost> stageHost;
  {
    bench::SystemAllocations systemAllocations;
    stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, 120));
  }
  std::vector<Clocks> frames;
  for (auto _ : state) frames = runScreen(*app, play);
  {
    bench::SystemAllocations systemAllocations;
    stageHost.reset();
    if (!hadRoot) display::Lib::current = nullptr;
    app = nullptr;
  }
  display::RowBandPool::setEnabled(true);
  if (frames.empty()) {
    state.SkipWithError("the screen did not start");
    return;
  }
  state.SetLabel(std::string(play ? "play" : "title") + (blit ? " blit" : " GL") +
                 (blit ? (threaded ? ", threaded" : ", one thread") : ""));
  reportFrames(state, frames);
}
// Through GL the renderer's threads are not used: one run of each screen.
// The smoke pass blits the title screen only: the play screen's count-in
// alone is a quarter of a minute of a sanitized build's blits per run (its
// GL run still plays it).
BENCHMARK(BM_BlitAndGLFrames)
    ->Args({0, 0, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Args({1, 0, 1})
    ->Apply([](benchmark::internal::Benchmark* runs) {
      if (!bench::smokePass()) runs->Args({1, 1, 0})->Args({1, 1, 1});
    })
    ->ArgNames({"screen", "blit", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace blitbench
