// A frame of 10,000 textured quads from one bitmap, recorded with
// Graphics::drawQuads under a shader fill and drawn by the GL renderer: CPU time
// per frame for building and submitting, draw calls per frame and heap
// allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/AllocationCounter.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "display/gl/GLHeaders.h"
#include "display/shader/GraphicsShader.h"
#include "host/Application.h"
#include "host/Window.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define DISPLAY_BENCH_SANITIZED 1
#endif

namespace {

#ifdef DISPLAY_BENCH_SANITIZED
// Sanitized smoke runs use Mesa's plain software driver: its LLVM-based one pairs
// allocations in ways the sanitizer rejects once this binary counts operator new.
// The plain driver rasterises on the calling thread, so those runs draw into a
// 1 × 1 viewport to keep the measured work the building and submitting.
constexpr bool kSanitized = true;
// The window system keeps process-lifetime allocations while a window opens
// and closes; the leak checker looks away for those calls only.
struct SystemAllocations {
  SystemAllocations() { __lsan_disable(); }
  ~SystemAllocations() { __lsan_enable(); }
};
#else
constexpr bool kSanitized = false;
struct SystemAllocations {};
#endif

constexpr int kQuads = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Fills the vectors the way the engine's quad batches do every frame: emptied
// (keeping their storage) and appended to.
void buildFrame(display::FloatVector& rects, display::FloatVector& transforms, int frame) {
  rects.setLength(0);
  transforms.setLength(0);
  for (int i = 0; i < kQuads; ++i) {
    rects.push((i % 4) * 16);
    rects.push(0);
    rects.push(16);
    rects.push(16);
    transforms.push(1);
    transforms.push(0);
    transforms.push(0);
    transforms.push(1);
    transforms.push((i * 37 + frame) % kWidth);
    transforms.push((i * 13) % kHeight);
  }
}

void BM_DisplayQuadsFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  if (kSanitized) setenv("GALLIUM_DRIVER", "softpipe", 0);
  const int viewportWidth = kSanitized ? 1 : kWidth;
  const int viewportHeight = kSanitized ? 1 : kHeight;
  rt::Ref<host::Application> app;
  std::unique_ptr<display::GLRenderer> rendererOwner;
  {
    SystemAllocations systemAllocations;
    app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
    host::WindowAttributes attributes;
    attributes.width = kWidth;
    attributes.height = kHeight;
    attributes.hidden = true;
    attributes.context.hardware = false;
    app->createWindow(attributes);
    rendererOwner = std::make_unique<display::GLRenderer>();
  }
  {
    display::GLRenderer& renderer = *rendererOwner;
    auto stage = rt::make<display::Stage>(kWidth, kHeight);
    auto canvas = rt::make<display::Sprite>();
    stage->addChild(canvas);
    auto shader = rt::make<display::GraphicsShader>();
    shader->bitmap()->input = rt::make<display::BitmapData>(64, 16, true, 0xFFFF8040);
    auto rects = rt::make<display::FloatVector>();
    auto transforms = rt::make<display::FloatVector>();

    auto frame = [&](int n) {
      buildFrame(*rects, *transforms, n);
      canvas->graphics()->clear();
      canvas->graphics()->beginShaderFill(shader);
      canvas->graphics()->drawQuads(rects, nullptr, transforms);
      renderer.render(*stage, viewportWidth, viewportHeight, 0);
    };
    for (int warm = 0; warm < 3; ++warm) frame(warm);
    glFinish();

    int n = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
      bench::AllocationScope scope;
      frame(n++);
      allocations += scope.allocations();
      state.PauseTiming();
      glFinish();  // the GPU's work is not part of the CPU cost measured here
      state.ResumeTiming();
    }
    state.counters["draw_calls_per_frame"] = renderer.drawCalls();
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["quads_per_frame"] = kQuads;
  }
  SystemAllocations systemAllocations;
  rendererOwner.reset();
  app = nullptr;
}
BENCHMARK(BM_DisplayQuadsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
