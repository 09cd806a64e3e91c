// A group's fixed step over plain moving, turning sprites, without the
// window, the draw or the renderer: the group walk, the sprites' update and
// motion, and (as the sprite scene does after it) a loop over the sprites
// that turns them and reads their velocity. Measured with the caches warm
// from the step before (`warm`) and with them emptied first (`cold`), as
// after a frame's render, which walks far more memory than the caches hold.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/sprite_scene/SceneState.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"

namespace {

using namespace brindlekit;

// The sprite scene's window less its 64-pixel texture.
constexpr double kRight = 1280 - 64;
constexpr double kBottom = 720 - 64;

// Writes over more memory than the caches hold.
void evictCaches() {
  static std::vector<uint64_t> spill(64u << 20 >> 3);
  for (size_t i = 0; i < spill.size(); i += 8) spill[i] += 1;
  benchmark::DoNotOptimize(spill.data());
}

void runGroupUpdate(benchmark::State& state, bool cold, bool sceneLoop) {
  BkG::initStatics();
  const int32_t count = static_cast<int32_t>(state.range(0));
  auto group = rt::make<BkGroup>();
  std::vector<BkSprite*> sprites;
  uint32_t random = 12345;
  auto next = [&random] { return (random = random * 1664525u + 1013904223u) >> 8; };
  for (int32_t i = 0; i < count; ++i) {
    auto sprite = rt::make<BkSprite>(next() % uint32_t(kRight), next() % uint32_t(kBottom));
    sprite->velocity->set(double(next() % 400) - 200, double(next() % 400) - 200);
    sprite->set_angle(next() % 360);
    sprites.push_back(sprite.get());
    group->add(sprite);
  }
  const double elapsed = 1.0 / 60;
  for (auto _ : state) {
    if (cold) evictCaches();
    const auto start = std::chrono::steady_clock::now();
    group->update(elapsed);
    if (sceneLoop) sprite_scene::SceneState::turnAndBounce(sprites, kRight, kBottom);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  group->destroy();
  BkG::shutdown();
}

void BM_GroupUpdateCold(benchmark::State& state) { runGroupUpdate(state, true, false); }
void BM_GroupUpdateWarm(benchmark::State& state) { runGroupUpdate(state, false, false); }
void BM_GroupUpdateSceneCold(benchmark::State& state) { runGroupUpdate(state, true, true); }
void BM_GroupUpdateSceneWarm(benchmark::State& state) { runGroupUpdate(state, false, true); }

}  // namespace

BENCHMARK(BM_GroupUpdateCold)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupUpdateWarm)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupUpdateSceneCold)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroupUpdateSceneWarm)->Arg(2000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
