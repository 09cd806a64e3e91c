// What a large picture held as tiles costs every frame that draws it, in the
// hidden window's GL context (a display server is needed): a picture uploaded
// ahead that has more texels than a tile holds is drawn tile by tile, a draw
// call a tile, where one texture would be one call.
//
// - BM_TiledPictureFrame/<width>/<height>/<tile side>: the picture (a stage's
//   size: 2400 x 1300 is the back of the pack's largest stage) uploaded
//   ahead, then drawn each frame over the whole 1280 x 720 viewport as one
//   quad of a bitmap fill, the frame rendered and finished (glFinish). The
//   picture is held as tiles of at most that side (the renderer's own is
//   1024), or as one texture where the side is larger than the picture.
//   `cpuMs` is the main thread's CPU time a frame (the rasteriser's threads
//   left out: the work of building and submitting the frame), `frameMs` the
//   wall time, `drawCalls` the calls a frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

#include "bench/GLBenchWindow.h"
#include "bench/ThreadClock.h"
#include "display/BitmapData.h"
#include "display/Shape.h"
#include "display/Stage.h"
#include "display/TextureUploads.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLRenderer.h"

namespace {

constexpr int kTiledViewWidth = 1280;
constexpr int kTiledViewHeight = 720;
// Uploading 3 million texels ahead takes a few frames; far more than enough.
constexpr int kMostTiledUploadFrames = 64;

rt::Ref<display::BitmapData> stagePicture(int width, int height) {
  auto picture = rt::make<display::BitmapData>(width, height, true, 0xFF203040u);
  // Rows of colour, so the samples differ from tile to tile.
  for (int y = 0; y < height; y += 64) {
    picture->fillRect(display::Rectangle(0, y, width, 32), 0xFF000000u | uint32_t(y % 256) << 16 | 0x80u);
  }
  return picture;
}

void BM_TiledPictureFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const int tileSide = static_cast<int>(state.range(2));
  rt::Ref<host::Application> app;
  {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(kTiledViewWidth, kTiledViewHeight);
  }
  const int viewWidth = bench::benchViewport(kTiledViewWidth), viewHeight = bench::benchViewport(kTiledViewHeight);
  double cpu = 0, wall = 0;
  int drawCalls = 0;
  std::unique_ptr<display::GLRenderer> renderer;
  auto picture = stagePicture(width, height);
  auto stage = rt::make<display::Stage>(kTiledViewWidth, kTiledViewHeight);
  auto canvas = rt::make<display::Shape>();
  {
    // The driver compiles its programs and keeps what it makes of them in
    // the renderer's first frames.
    bench::SystemAllocations systemAllocations;
    renderer = std::make_unique<display::GLRenderer>();
    renderer->setTileSide(tileSide);
    display::TextureUploads::clear();
    display::TextureUploads::add(picture);
    for (int frame = 0; frame < kMostTiledUploadFrames && display::TextureUploads::size() > 0; ++frame) {
      renderer->render(*stage, viewWidth, viewHeight, 0);
    }
    auto& graphics = *canvas->graphics();
    graphics.beginBitmapFill(picture, std::nullopt, false, false);
    const double sx = double(kTiledViewWidth) / width, sy = double(kTiledViewHeight) / height;
    graphics.drawQuads(
        rt::make<display::FloatVector>(std::initializer_list<double>{0, 0, double(width), double(height)}), nullptr,
        rt::make<display::FloatVector>(std::initializer_list<double>{sx, 0, 0, sy, 0, 0}));
    stage->addChild(canvas);
    renderer->render(*stage, viewWidth, viewHeight, 0);
    glFinish();
  }
  for (auto _ : state) {
    const double cpuStart = bench::threadCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    renderer->render(*stage, viewWidth, viewHeight, 0);
    glFinish();
    cpu += bench::threadCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  drawCalls = renderer->drawCalls();
  stage->removeChild(canvas);
  display::TextureUploads::clear();
  {
    bench::SystemAllocations systemAllocations;
    renderer = nullptr;
    picture = nullptr;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpuMs"] = cpu * 1e3 / n;
  state.counters["frameMs"] = wall * 1e3 / n;
  state.counters["drawCalls"] = drawCalls;
  {
    bench::SystemAllocations systemAllocations;
    app = nullptr;
  }
}
BENCHMARK(BM_TiledPictureFrame)
    ->ArgsProduct({{2400}, {1300}, {1 << 14, display::GLRenderer::kTileSide, 512}})
    ->ArgsProduct({{1911}, {2326}, {1 << 14, display::GLRenderer::kTileSide, 512}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
