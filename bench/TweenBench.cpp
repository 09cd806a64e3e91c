// Stepping many active tweens over two fields each: the per-frame cost of the
// tween manager, in ns per tween per step, and the heap allocations of a
// step in which no tween ends (there must be none).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/tweens/BkEase.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"

namespace {

struct TweenedSprite : rt::Object {
  double x = 0;
  double y = 0;
  double set_x(double value) { return x = value; }
};

void registerTweenedSprite() {
  rt::ClassBuilder<TweenedSprite>("bench.tweens.BenchSprite")
      .property<&TweenedSprite::x, &TweenedSprite::set_x>("x")
      .field<&TweenedSprite::y>("y");
}

void BM_TweenManagerStep(benchmark::State& state) {
  registerTweenedSprite();
  const auto count = static_cast<size_t>(state.range(0));
  auto manager = rt::make<brindlekit::BkTweenManager>();
  std::vector<rt::Ref<TweenedSprite>> sprites;
  brindlekit::TweenOptions options;
  options.ease = brindlekit::BkEase::quadInOut;
  options.type = brindlekit::BkTween::PINGPONG;
  for (size_t i = 0; i < count; ++i) {
    auto sprite = rt::make<TweenedSprite>();
    auto values = rt::make<rt::AnonObject>();
    values->set("x", 100.0 + static_cast<double>(i));
    values->set("y", -50.0);
    // Long runs: no tween ends while the benchmark measures.
    manager->tween(sprite, rt::Dynamic(values), 1e9, options);
    sprites.push_back(sprite);
  }
  manager->update(1.0 / 60);  // takes the start values and resolves the accessors

  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    manager->update(1.0 / 60);
    allocations += scope.allocations();
  }
  benchmark::DoNotOptimize(sprites.front()->x);
  const double steps = static_cast<double>(state.iterations());
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["ns_per_tween_step"] = benchmark::Counter(
      steps * static_cast<double>(count),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  manager->clear();
}
BENCHMARK(BM_TweenManagerStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
