// The cut-scene video of the pack (1280 × 720) played in real time the way
// the game shows it: the player decodes ahead on its own thread, and each
// display frame (60 a second) takes the picture that is due and, with a
// display, draws it on GL. Reported per picture shown: the main thread's CPU
// time and the whole process's (decoding included), and the pictures dropped
// because they were not ready in time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "bench/SmokePass.h"
#include "GLBenchWindow.h"
#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "source/cutscene/WebmIoFile.h"
#include "source/cutscene/WebmPlayer.h"

namespace {

namespace fs = std::filesystem;

// The pack beside the benchmark binary, or the build folder's.
fs::path cutsceneVideo() {
  const fs::path relative = "assets/videos/varno/varno.webm";
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (!error && fs::exists(self.parent_path() / relative)) return self.parent_path() / relative;
  if (const char* build = std::getenv("BEATWICK_BUILD_DIR")) return fs::path(build) / "bin" / relative;
  return relative;
}

double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_CutsceneVideoAtItsFrameRate(benchmark::State& state) {
  const fs::path video = cutsceneVideo();
  if (!fs::exists(video)) {
    state.SkipWithError("the pack's cut-scene video is not built");
    return;
  }
  rt::Ref<host::Application> app;
  std::unique_ptr<display::GLRenderer> renderer;
  if (std::getenv("DISPLAY")) {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(1280, 720);
    renderer = std::make_unique<display::GLRenderer>();
  }
  const int viewport = bench::benchViewport(720);
  double mainMs = 0, processMs = 0;
  int64_t shown = 0, dropped = 0;
  for (auto _ : state) {
    auto stage = rt::make<display::Stage>(1280, 720);
    auto player = rt::make<beatwick::WebmPlayer>();
    player->fuck(rt::make<beatwick::WebmIoFile>(video.string()), false);
    stage->addChild(player);
    const double processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto tick = std::chrono::microseconds(1000000 / 60);
    auto next = std::chrono::steady_clock::now();
    player->play();
    // The smoke pass shows a second of it.
    const auto smokeEnd = next + std::chrono::seconds(1);
    while (player->playing() && !(bench::smokePass() && next >= smokeEnd)) {
      const double mainStart = cpuMs(CLOCK_THREAD_CPUTIME_ID);
      player->advance();
      if (renderer) {
        bench::SystemAllocations systemAllocations;
        renderer->render(*stage, viewport == 1 ? 1 : 1280, viewport, 0);
      }
      mainMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart;
      next += tick;
      std::this_thread::sleep_until(next);
    }
    processMs += cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
    shown += player->renderedCount - player->droppedCount;
    dropped += player->droppedCount;
    stage->removeChild(player);
  }
  state.counters["pictures_shown"] = static_cast<double>(shown);
  state.counters["dropped"] = static_cast<double>(dropped);
  state.counters["main_ms_per_picture"] = shown ? mainMs / shown : 0;
  state.counters["process_ms_per_picture"] = shown ? processMs / shown : 0;
  if (renderer) {
    bench::SystemAllocations systemAllocations;
    renderer.reset();
    app = nullptr;
  }
}
BENCHMARK(BM_CutsceneVideoAtItsFrameRate)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
