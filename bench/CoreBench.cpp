// The engine's frame loop: the real event loop driving an empty state for
// 600 frames, and one hand-driven frame of the loop for its cost and
// allocations.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "bench/AllocationCounter.h"
#include "bench/SmokePass.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkGameWindow.h"
#include "brindlekit/BkState.h"
#include "display/Stage.h"
#include "host/Application.h"

namespace {

using namespace brindlekit;

class CountingState : public BkState {
 public:
  explicit CountingState(int64_t* updates) : updates_(updates) {}
  void update(double elapsed) override {
    ++*updates_;
    BkState::update(elapsed);
  }

 private:
  int64_t* updates_;
};

// Quits the application after a number of rendered frames.
class FrameLimit : public host::ApplicationListener {
 public:
  FrameLimit(host::Application& application, int frames) : application_(application), left_(frames) {}
  void onRender() override {
    if (--left_ == 0) application_.quit(0);
  }

 private:
  host::Application& application_;
  int left_;
};

double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// 600 frames of the real loop at 120 updates and draws per second, headless:
// the achieved update rate and the CPU time spent per frame.
void BM_CoreLoop600Frames(benchmark::State& state) {
  // The smoke pass runs a second of it.
  const int frameCount = bench::smokeOr(120, 600);
  for (auto _ : state) {
    BkG::initStatics();
    int64_t updates = 0;
    host::ApplicationOptions options;
    options.headless = true;
    host::Application application(options);
    application.setFrameRate(120);
    auto game = rt::make<BkGame>(1280, 720, [&] { return rt::Ref<BkState>(rt::make<CountingState>(&updates)); },
                                 1.0, 120, 120, true);
    FrameLimit limit(application, frameCount);
    application.addListener(&limit);
    host::WindowAttributes attributes;
    attributes.hidden = true;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    BkGameWindow::run(application, game, attributes);
    const double cpu = processCpuSeconds() - cpuStart;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    application.removeListener(&limit);
    state.counters["updates_per_second"] = updates / wall;
    state.counters["frames"] = frameCount;
    state.counters["updates"] = static_cast<double>(updates);
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / frameCount;
    if (game->_state) game->_state->destroy();
    game = nullptr;
    BkG::shutdown();
  }
}
BENCHMARK(BM_CoreLoop600Frames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One enter-frame with one fixed step and one draw of an empty state,
// driven by hand with a fake clock.
void BM_CoreFrameByHand(benchmark::State& state) {
  BkG::initStatics();
  int64_t updates = 0;
  int32_t now = 0;
  auto stage = rt::make<display::Stage>(1280, 720, 120);
  auto game = rt::make<BkGame>(1280, 720, [&] { return rt::Ref<BkState>(rt::make<CountingState>(&updates)); }, 1.0,
                               120, 120, true);
  game->getTimer = [&] { return now; };
  stage->addChild(game);
  for (int warm = 0; warm < 10; ++warm) {
    now += 9;
    stage->broadcastEnterFrame();
  }
  updates = 0;
  bench::AllocationScope allocations;
  for (auto _ : state) {
    now += 9;
    stage->broadcastEnterFrame();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()) / static_cast<double>(state.iterations()));
  state.counters["updates_per_frame"] = static_cast<double>(updates) / static_cast<double>(state.iterations());
  if (game->_state) game->_state->destroy();
  stage->removeChildren();
  game = nullptr;
  BkG::shutdown();
}
BENCHMARK(BM_CoreFrameByHand);

}  // namespace
