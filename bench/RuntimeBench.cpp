// Reading and writing a float member of an object: directly, through a
// resolved accessor (what tweens use every frame), and by name each time.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "runtime/ClassBuilder.h"
#include "runtime/PropertyAccessor.h"
#include "runtime/Reflect.h"

namespace {

// Times a read, a multiply-add and a write of one float per iteration, on an object with a clamped
// property and a plain field. The accessor and by-name benchmarks register the class before they
// look a member up; the direct ones need no registration. Each opens its allocation scope after
// its setup and reports the count averaged over the iterations.
class BenchSprite : public rt::Object {
 public:
  // Out of line and not inlinable across the benchmark, like an engine setter.
  [[gnu::noinline]] float set_alpha(float value) {
    // Clamps to 0..1; a NaN fails both comparisons and is stored as it is.
    alpha = value < 0 ? 0 : (value > 1 ? 1 : value);
    return alpha;
  }
  float alpha = 1;
  float x = 0;
};

void registerBenchSprite() {
  // Writes to alpha go through the clamping setter, while x has none. The benchmark library may
  // enter a function several times to settle its iteration count, so this runs repeatedly.
  rt::ClassBuilder<BenchSprite>("bench.BenchSprite")
      .property<&BenchSprite::alpha, &BenchSprite::set_alpha>("alpha")
      .field<&BenchSprite::x>("x");
}

void BM_DirectSetterCall(benchmark::State& state) {
  auto sprite = rt::make<BenchSprite>();
  float value = 0.5f;
  bench::AllocationScope allocations;
  for (auto _ : state) {
    // Starting from 1, the sum is 1.499 and is clamped back to 1, so every pass takes the upper
    // clamp.
    sprite->set_alpha(sprite->alpha * 0.999f + value);
    benchmark::DoNotOptimize(sprite->alpha);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DirectSetterCall);

void BM_ResolvedAccessorProperty(benchmark::State& state) {
  registerBenchSprite();
  auto sprite = rt::make<BenchSprite>();
  // Resolved once, outside the loop, so the name lookup is not timed.
  rt::PropertyAccessor alpha = rt::PropertyAccessor::resolve(rt::Dynamic(sprite), "alpha");
  double value = 0.5;
  bench::AllocationScope allocations;
  for (auto _ : state) {
    alpha.set(alpha.get() * 0.999 + value);
    benchmark::DoNotOptimize(sprite->alpha);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolvedAccessorProperty);

void BM_DirectField(benchmark::State& state) {
  auto sprite = rt::make<BenchSprite>();
  bench::AllocationScope allocations;
  for (auto _ : state) {
    sprite->x = sprite->x * 0.999f + 1.0f;
    benchmark::DoNotOptimize(sprite->x);
    // Makes the compiler treat memory as read and changed here, so x is stored and loaded again on
    // each pass.
    benchmark::ClobberMemory();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DirectField);

void BM_ResolvedAccessorField(benchmark::State& state) {
  registerBenchSprite();
  auto sprite = rt::make<BenchSprite>();
  rt::PropertyAccessor x = rt::PropertyAccessor::resolve(rt::Dynamic(sprite), "x");
  bench::AllocationScope allocations;
  for (auto _ : state) {
    x.set(x.get() * 0.999 + 1.0);
    benchmark::DoNotOptimize(sprite->x);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolvedAccessorField);

// For comparison: looking the name up on every access.
void BM_ByNameEachAccess(benchmark::State& state) {
  registerBenchSprite();
  auto sprite = rt::make<BenchSprite>();
  rt::Dynamic target(sprite);
  bench::AllocationScope allocations;
  for (auto _ : state) {
    double alpha = rt::Reflect::getProperty(target, "alpha").toFloat();
    // The new value is wrapped in a Dynamic on each pass, so that cost is timed along with the two
    // lookups.
    rt::Reflect::setProperty(target, "alpha", rt::Dynamic(alpha * 0.999 + 0.5));
    benchmark::DoNotOptimize(sprite->alpha);
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ByNameEachAccess);

}  // namespace
