// Per-frame paths of the graphics model: what a sprite does when its frame
// changes (the animation shows another frame), the matrix a frame hands to a
// camera, repainting a frame into a reused bitmap, and a cache hit. Each
// reports its heap allocations per call; the frame paths must make none.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace {

using namespace brindlekit;

// Holds the engine statics up for one benchmark. Declare it first in the function: locals are
// destroyed in reverse order, so sprites, graphics and frames made after it drop their references
// before the cache is reset.
struct GraphicsWorld {
  GraphicsWorld() {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::renderTile = true;
    BkG::renderBlit = false;
  }
  ~GraphicsWorld() {
    // The cache is emptied while the statics still stand. Clearing the pointer last makes the next
    // benchmark's constructor create a new cache.
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
};

void report(benchmark::State& state, uint64_t allocations) {
  // Call this after the loop, when iterations() is the full count. 3 allocations over 1000 calls
  // give 0.003, so even rare ones show.
  state.counters["allocs_per_call"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_SpriteFrameChange(benchmark::State& state) {
  GraphicsWorld world;
  auto sheet = rt::make<display::BitmapData>(256, 256, true, 0xFF336699u);
  auto sprite = rt::make<BkSprite>();
  sprite->loadGraphic(sheet, true, 32, 32);
  if (state.range(0)) sprite->set_clipRect(BkRect::get(2, 2, 20, 20));
  const int32_t frames = sprite->numFrames;
  int32_t index = 0;
  // Frame 1 also differs from index 0, where the loop starts, so the first measured call is a real
  // change too.
  sprite->animation->set_frameIndex(1);  // warms the pools
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    sprite->animation->set_frameIndex(index);
    allocations += scope.allocations();
    // A 256x256 sheet in 32x32 tiles has 8 x 8 = 64 frames, so index 63 is followed by 0.
    index = (index + 1) % frames;
  }
  benchmark::DoNotOptimize(sprite->_frame.get());
  report(state, allocations);
  sprite->destroy();
}
BENCHMARK(BM_SpriteFrameChange)->Arg(0)->Arg(1)->ArgNames({"clipped"});

void BM_FramePrepareMatrix(benchmark::State& state) {
  GraphicsWorld world;
  auto graphic = BkGraphic::fromRectangle(64, 64, 0xFFFFFFFF);
  auto tiles = BkTileFrames::fromGraphic(graphic, BkPoint::get(16, 16));
  auto frame = tiles->frames[5];
  display::Matrix matrix;
  bool flip = false;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    frame->prepareMatrix(matrix, 0, flip, false);
    allocations += scope.allocations();
    // Alternating measures both the flipped and the plain matrix, and no two consecutive calls are
    // alike.
    flip = !flip;
    benchmark::DoNotOptimize(matrix.tx);
  }
  report(state, allocations);
}
BENCHMARK(BM_FramePrepareMatrix);

void BM_FramePaintReused(benchmark::State& state) {
  GraphicsWorld world;
  auto graphic = BkGraphic::fromBitmapData(rt::make<display::BitmapData>(256, 256, true, 0xFF102030u));
  auto tiles = BkTileFrames::fromGraphic(graphic, BkPoint::get(64, 64));
  auto frame = tiles->frames[3];
  // This first paint makes the bitmap outside the counted loop; each pass then paints into the one
  // returned by the pass before.
  rt::Ref<display::BitmapData> target = frame->paint();
  display::Point zero;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    target = frame->paintRotatedAndFlipped(target, &zero, 0, true, false, false, true);
    allocations += scope.allocations();
  }
  report(state, allocations);
}
BENCHMARK(BM_FramePaintReused);

void BM_CacheHit(benchmark::State& state) {
  GraphicsWorld world;
  auto graphic = BkGraphic::fromRectangle(8, 8, 0xFFFFFFFF);  // key "8x8:-1" fits in a short string
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    // Same size and colour as the graphic made above, so the key is already in the cache when the
    // loop starts.
    benchmark::DoNotOptimize(BkG::bitmap->create(8, 8, 0xFFFFFFFF).get());
    allocations += scope.allocations();
  }
  report(state, allocations);
}
BENCHMARK(BM_CacheHit);

}  // namespace
