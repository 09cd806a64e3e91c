// Engine math and utilities on per-frame paths:
//  - a pooled point taken and handed back (BkPoint::get / put), and a weak
//    point consumed by an operation;
//  - a pooled rectangle round trip;
//  - dispatching a signal with no listeners, and with one listener;
//  - a colour blend.
// Each reports the heap allocations per iteration once warm: there must be none.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/util/BkColor.h"
#include "brindlekit/util/BkSignal0.h"
#include "brindlekit/util/BkSignal2.h"
#include "runtime/Function.h"

namespace {

using brindlekit::BkColor;
using brindlekit::BkPoint;
using brindlekit::BkRect;

void reportAllocations(benchmark::State& state, const bench::AllocationScope& scope) {
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(scope.allocations()) / static_cast<double>(state.iterations()));
}

void BM_PointGetPut(benchmark::State& state) {
  BkPoint::get()->put();  // warm: the pool has grown to its working size
  bench::AllocationScope scope;
  for (auto _ : state) {
    rt::Ref<BkPoint> point = BkPoint::get(1, 2);
    benchmark::DoNotOptimize(point.get());
    point->put();
  }
  reportAllocations(state, scope);
}
BENCHMARK(BM_PointGetPut);

void BM_PointAddWeakPoint(benchmark::State& state) {
  rt::Ref<BkPoint> position = BkPoint::get();
  BkPoint::weak()->putWeak();
  bench::AllocationScope scope;
  for (auto _ : state) {
    position->addPoint(BkPoint::weak(0.5, 0.25));
    benchmark::DoNotOptimize(position->x());
  }
  reportAllocations(state, scope);
  position->put();
}
BENCHMARK(BM_PointAddWeakPoint);

void BM_RectGetIntersectionPut(benchmark::State& state) {
  rt::Ref<BkRect> frame = BkRect::get(0, 0, 100, 100);
  BkRect::get()->put();
  BkRect::get()->put();
  bench::AllocationScope scope;
  for (auto _ : state) {
    rt::Ref<BkRect> overlap = frame->intersection(BkRect::weak(50, 50, 100, 100));
    benchmark::DoNotOptimize(overlap->width);
    overlap->put();
  }
  reportAllocations(state, scope);
  frame->put();
}
BENCHMARK(BM_RectGetIntersectionPut);

void BM_EmptySignalDispatch(benchmark::State& state) {
  auto signal = rt::make<brindlekit::BkSignal0>();
  signal->dispatch();
  bench::AllocationScope scope;
  for (auto _ : state) signal->dispatch();
  reportAllocations(state, scope);
}
BENCHMARK(BM_EmptySignalDispatch);

void BM_SignalDispatchToOneListener(benchmark::State& state) {
  auto signal = rt::make<brindlekit::BkSignal2>();
  int64_t sum = 0;
  signal->add(rt::Function::closure([&sum](rt::Args values) {
    sum += values[0].toInt() + values[1].toInt();
    return rt::Dynamic();
  }));
  signal->dispatch(1, 2);
  bench::AllocationScope scope;
  for (auto _ : state) signal->dispatch(1280, 720);
  benchmark::DoNotOptimize(sum);
  reportAllocations(state, scope);
}
BENCHMARK(BM_SignalDispatchToOneListener);

void BM_ColorInterpolate(benchmark::State& state) {
  BkColor from = BkColor::RED;
  BkColor to = BkColor::BLUE;
  double factor = 0;
  bench::AllocationScope scope;
  for (auto _ : state) {
    factor = factor > 1 ? 0 : factor + 0.001;
    benchmark::DoNotOptimize(BkColor::interpolate(from, to, factor));
  }
  reportAllocations(state, scope);
}
BENCHMARK(BM_ColorInterpolate);

}  // namespace
