// An unsmoothed draw of a stretched picture onto a 1280 x 720 bitmap, as the
// software window draws a stage's props into a camera's buffer: a strip one
// texel wide stretched across the whole buffer (as a stage's picture of 1 x 2015
// texels is drawn, 1792 times as wide), and a picture of half the buffer's size drawn at
// 2.05 times its size. With the band threads (pool 1) or on the calling thread
// alone (pool 0); the time per draw.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/BitmapData.h"
#include "display/RowBandPool.h"
#include "display/geom/Matrix.h"

namespace {

using display::BitmapData;
using display::Matrix;
using display::RowBandPool;

rt::Ref<BitmapData> gradient(int width, int height) {
  auto bitmap = rt::make<BitmapData>(width, height, true, 0u);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t shade = static_cast<uint32_t>((y * 255) / height);
      bitmap->setPixel32(x, y, 0xFF000000u | shade << 16 | static_cast<uint32_t>(x & 0xFF) << 8 | (255 - shade));
    }
  }
  return bitmap;
}

void BM_StretchedNearestDraw(benchmark::State& state) {
  const bool strip = state.range(0) == 0;
  RowBandPool::setEnabled(state.range(1) != 0);
  const rt::Ref<BitmapData> source = strip ? gradient(1, 2015) : gradient(640, 360);
  const Matrix matrix = strip ? Matrix(1792, 0, 0, 1, -250.5, -640.25) : Matrix(2.05, 0, 0, 2.05, -12.4, -7.6);
  auto target = rt::make<BitmapData>(1280, 720, true, 0xFF000000u);
  for (auto _ : state) {
    target->draw(*source, matrix);
    benchmark::DoNotOptimize(target->pixels());
  }
  RowBandPool::setEnabled(true);
}
BENCHMARK(BM_StretchedNearestDraw)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"picture", "pool"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
