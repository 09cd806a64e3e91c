// What splitting one CPU drawing operation over the band threads costs and
// gains, by the operation's size: a solid fill and a blended copy of a
// bitmap of width x height pixels, with the band threads (pool 1) or on the
// calling thread alone (pool 0). A split wakes the threads, so small
// operations are drawn alone: the sizes where pool 1 starts to win are the
// sizes the pool splits from.
#include <benchmark/benchmark.h>

#include "display/BitmapData.h"
#include "display/RowBandPool.h"
#include "display/geom/Rectangle.h"

namespace {

using display::BitmapData;
using display::RowBandPool;

struct PoolScope {
  explicit PoolScope(bool pooled) {
    RowBandPool::setEnabled(pooled);
    RowBandPool::setSmallestSplit(0);
  }
  ~PoolScope() {
    RowBandPool::setEnabled(true);
    RowBandPool::setSmallestSplit(RowBandPool::kDefaultSmallestSplit);
  }
};

void BM_BandSplitFill(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  PoolScope pool(state.range(1) != 0);
  BitmapData target(side * 2, side / 2, true, 0u);
  uint32_t color = 0x80336699;
  for (auto _ : state) {
    target.fillRect(target.rect(), color);
    color ^= 0x00010101;
    benchmark::DoNotOptimize(target.pixels());
  }
  state.counters["pixels"] = static_cast<double>(target.width()) * target.height();
}

void BM_BandSplitBlend(benchmark::State& state) {
  const auto side = static_cast<int>(state.range(0));
  PoolScope pool(state.range(1) != 0);
  BitmapData target(side * 2, side / 2, true, 0xFF202020u);
  BitmapData source(side * 2, side / 2, true, 0x80336699u);
  for (auto _ : state) {
    target.draw(source);
    benchmark::DoNotOptimize(target.pixels());
  }
  state.counters["pixels"] = static_cast<double>(target.width()) * target.height();
}

// Sides give 2s x s/2 bitmaps: 4,096 to 1,048,576 pixels.
BENCHMARK(BM_BandSplitFill)
    ->ArgsProduct({{64, 128, 256, 512, 1024}, {0, 1}})
    ->ArgNames({"side", "pool"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandSplitBlend)
    ->ArgsProduct({{64, 128, 256, 512, 1024}, {0, 1}})
    ->ArgNames({"side", "pool"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
