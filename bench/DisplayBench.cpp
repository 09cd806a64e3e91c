// A frame of 10,000 textured quads from one bitmap, recorded with
// Graphics::drawQuads under a shader fill and drawn by the GL renderer: CPU time
// per frame for building and submitting, draw calls per frame and heap
// allocations per frame once warm.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/GLBenchWindow.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "display/gl/GLHeaders.h"
#include "display/shader/GraphicsShader.h"
#include "host/Application.h"
#include "host/Window.h"

namespace {

using bench::SystemAllocations;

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

// A quad shader with per-vertex alpha and colour transform attributes, as the
// engine's sprites use when they are tinted.
class TintShader : public display::GraphicsShader {
 public:
  void construct() override {
    glVertexSource = R"(attribute float openfl_Alpha;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
varying float vAlpha;
varying vec4 vMultiplier;
varying vec4 vOffset;
varying vec2 vCoord;
uniform mat4 openfl_Matrix;
void main(void) {
  vAlpha = openfl_Alpha * alpha;
  vMultiplier = colorMultiplier;
  vOffset = colorOffset / 255.0;
  vCoord = openfl_TextureCoord;
  gl_Position = openfl_Matrix * openfl_Position;
})";
    glFragmentSource = R"(varying float vAlpha;
varying vec4 vMultiplier;
varying vec4 vOffset;
varying vec2 vCoord;
uniform sampler2D bitmap;
uniform bool hasColorTransform;
void main(void) {
  vec4 c = texture2D(bitmap, vCoord);
  if (hasColorTransform && c.a > 0.0) {
    c = clamp(vOffset + vec4(c.rgb / c.a, c.a) * vMultiplier, 0.0, 1.0);
    c = vec4(c.rgb * c.a, c.a);
  }
  gl_FragColor = c * vAlpha;
})";
    GraphicsShader::construct();
  }
};

void appendTint(display::FloatVector& alphas, display::FloatVector& multipliers, display::FloatVector& offsets) {
  alphas.setLength(0);
  multipliers.setLength(0);
  offsets.setLength(0);
  for (int i = 0; i < kQuads * 4; ++i) {
    alphas.push(0.75);
    for (double m : {1.0, 0.5, 0.5, 1.0}) multipliers.push(m);
    for (double o : {32.0, 0.0, 0.0, 0.0}) offsets.push(o);
  }
}

void runQuadsFrame(benchmark::State& state, bool tinted) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  const int viewportWidth = bench::benchViewport(kWidth);
  const int viewportHeight = bench::benchViewport(kHeight);
  rt::Ref<host::Application> app;
  std::unique_ptr<display::GLRenderer> rendererOwner;
  {
    SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(kWidth, kHeight);
    rendererOwner = std::make_unique<display::GLRenderer>();
  }
  {
    display::GLRenderer& renderer = *rendererOwner;
    auto stage = rt::make<display::Stage>(kWidth, kHeight);
    auto canvas = rt::make<display::Sprite>();
    stage->addChild(canvas);
    rt::Ref<display::GraphicsShader> shader =
        tinted ? rt::Ref<display::GraphicsShader>(rt::make<TintShader>()) : rt::make<display::GraphicsShader>();
    shader->bitmap()->input = rt::make<display::BitmapData>(64, 16, true, 0xFFFF8040);
    auto rects = rt::make<display::FloatVector>();
    auto transforms = rt::make<display::FloatVector>();

    auto alphas = rt::make<display::FloatVector>();
    auto multipliers = rt::make<display::FloatVector>();
    auto offsets = rt::make<display::FloatVector>();
    auto frame = [&](int n) {
      buildFrame(*rects, *transforms, n);
      if (tinted) {
        appendTint(*alphas, *multipliers, *offsets);
        shader->parameter("alpha")->value = alphas;
        shader->parameter("colorMultiplier")->value = multipliers;
        shader->parameter("colorOffset")->value = offsets;
        shader->parameter("hasColorTransform")->setBool(true);
      }
      canvas->graphics()->clear();
      canvas->graphics()->beginShaderFill(shader);
      canvas->graphics()->drawQuads(rects, nullptr, transforms);
      renderer.render(*stage, viewportWidth, viewportHeight, 0);
    };
    {
      // The driver compiles its programs during the first frames and keeps them.
      SystemAllocations systemAllocations;
      for (int warm = 0; warm < 3; ++warm) frame(warm);
      glFinish();
    }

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
void BM_DisplayQuadsFrame(benchmark::State& state) { runQuadsFrame(state, false); }
// The same frame with per-vertex alpha and colour transform attributes.
void BM_DisplayTintedQuadsFrame(benchmark::State& state) { runQuadsFrame(state, true); }
BENCHMARK(BM_DisplayQuadsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DisplayTintedQuadsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
