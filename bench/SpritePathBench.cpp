// The sprite scene's frame split in two: the engine (a fixed step of the
// turning, bouncing, tinted sprites and the draw that turns them into the
// cameras' draw items and canvas commands) and the GL renderer (walking the
// stage, writing the vertices and submitting them). The engine's time is
// split once more at the end of the fixed step's update (the game's
// `postUpdate` signal): `update_ns_per_sprite` is the step (state, groups,
// sprites' motion and animation), `draw_items_ns_per_sprite` the draw into
// items and canvas commands. Reports each part's CPU
// time per sprite and heap allocations per frame. The time is the main
// thread's CPU time, so other programs on a busy machine do not count, and
// neither does the GPU's (here the software rasterizer threads') work after
// submission: the benchmark waits for it outside the measured time.
//
// `BM_SpritePathEngineBackToBack` runs the same engine frames one straight
// after the other, with no render and no wait between them: each step finds
// the sprites' lines where the step before left them. Set beside
// `BM_SpritePathEngine`, where a render and the rasterizer's work (and some
// milliseconds) pass between steps, it tells the engine's own work from the
// cost of fetching its data again each frame.
//
// A software GL driver also works on the calling thread inside its entry
// points (vertex processing and binning in the draw call, copies in buffer
// uploads), and that is not the renderer's own cost. So the renderer is
// measured twice on the same scene and frames (GLCallScope):
// - `BM_SpritePathRenderer`: everything, with the time inside upload calls
//   (`upload_ns_per_sprite`) and inside draw and clear calls
//   (`draw_ns_per_sprite`) taken apart; `renderer_ns_per_sprite` is the
//   whole less the draws and clears;
// - `BM_SpritePathRendererWithoutDraws`: the draw and clear calls are left
//   out, everything else (stage walk, vertex and index writing, uploads,
//   state calls) runs as in a frame: the renderer's own cost.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "bench/AllocationCounter.h"
#include "bench/GLCallScope.h"
#include "bench/ThreadClock.h"
#include "bench/GLBenchWindow.h"
#include "bench/sprite_scene/SceneState.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "display/Stage.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLRenderer.h"
#include "runtime/Function.h"

namespace {

using namespace brindlekit;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using bench::SystemAllocations;

// The scene of bench/sprite_scene in a hidden window: the game object on a
// stage, one fixed step per frame, and a GL renderer.
class SpriteScene {
 public:
  SpriteScene(int sprites, double scale) {
    {
      SystemAllocations systemAllocations;
      app_ = bench::openHiddenGLWindow(kWidth, kHeight);
      renderer_ = std::make_unique<display::GLRenderer>();
    }
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    game_ = rt::make<BkGame>(kWidth, kHeight, [sprites, scale] {
      return rt::Ref<BkState>(rt::make<sprite_scene::SceneState>(sprites, scale));
    }, 1.0, 60, 60, true);
    game_->getTimer = [this] { return clock_; };
    // Marks where the last fixed step of a frame ends and its draw begins.
    markUpdated_ = rt::Function::closure([this](rt::Args) {
      updatedAt_ = bench::threadCpuSeconds();
      return rt::Dynamic();
    });
    BkG::signals->postUpdate->add(markUpdated_);
    stage_ = rt::make<display::Stage>(kWidth, kHeight, 1000);
    stage_->addChild(game_);
    SystemAllocations systemAllocations;  // the driver compiles its programs in the first frames
    for (int i = 0; i < 5; ++i) {
      step();
      render();
    }
    glFinish();
  }

  ~SpriteScene() {
    BkG::signals->postUpdate->remove(markUpdated_);
    stage_->removeChild(game_);
    if (game_->_state) game_->_state->destroy();
    game_ = nullptr;
    stage_ = nullptr;
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
    SystemAllocations systemAllocations;
    renderer_.reset();
    app_ = nullptr;
  }

  bool ok() const { return app_->window() && !app_->window()->isHeadless(); }
  // The thread CPU time at which the last fixed step's update ended.
  double updatedAt() const { return updatedAt_; }

  void step() {
    clock_ += 17;
    stage_->broadcastEnterFrame();
  }
  void render() {
    renderer_->render(*stage_, bench::benchViewport(kWidth), bench::benchViewport(kHeight), 0);
  }

 private:
  rt::Ref<host::Application> app_;
  std::unique_ptr<display::GLRenderer> renderer_;
  rt::Ref<BkGame> game_;
  rt::Ref<display::Stage> stage_;
  int32_t clock_ = 0;
  double updatedAt_ = 0;
  rt::Ref<rt::Function> markUpdated_;
};

enum class Part { Engine, Renderer, RendererWithoutDraws };

// Opens the scene of the benchmark's arguments (sprites, size in pixels);
// false, with the benchmark skipped, where it cannot be shown.
bool openScene(benchmark::State& state, std::optional<SpriteScene>& opened) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return false;
  }
  const int sprites = static_cast<int>(state.range(0));
  const double scale = static_cast<double>(state.range(1)) / 64.0;  // sprite size in pixels
  try {
    opened.emplace(sprites, scale);
  } catch (const rt::Error& error) {
    state.SkipWithError(error.what());
    return false;
  }
  if (!opened->ok()) {
    state.SkipWithError("no window");
    return false;
  }
  return true;
}

void runSpritePath(benchmark::State& state, Part part) {
  std::optional<SpriteScene> opened;
  if (!openScene(state, opened)) return;
  SpriteScene& scene = *opened;
  const int sprites = static_cast<int>(state.range(0));
  uint64_t allocations = 0;
  double partSeconds = 0, updateSeconds = 0, uploadSeconds = 0, drawSeconds = 0;
  uint64_t timedCalls = 0;
  const auto draws =
      part == Part::RendererWithoutDraws ? bench::GLCallScope::Draws::Skipped : bench::GLCallScope::Draws::Timed;
  for (auto _ : state) {
    double measured = 0;
    {
      bench::AllocationScope scope;
      const double start = bench::threadCpuSeconds();
      scene.step();
      const double stepped = bench::threadCpuSeconds();
      updateSeconds += scene.updatedAt() - start;
      {
        bench::GLCallScope calls(draws);
        scene.render();
        uploadSeconds += calls.uploadSeconds();
        drawSeconds += calls.drawSeconds();
        timedCalls += calls.timedCalls();
      }
      const double rendered = bench::threadCpuSeconds();
      measured = part == Part::Engine ? stepped - start : rendered - stepped;
      partSeconds += measured;
      allocations += scope.allocations();
    }
    glFinish();  // the rasterizer's work belongs to neither part
    state.SetIterationTime(measured);
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(sprites) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (state.iterations() == 0) return;
  const double nsPerSprite = 1e9 / (static_cast<double>(state.iterations()) * sprites);
  if (part == Part::Engine) {
    state.counters["update_ns_per_sprite"] = updateSeconds * nsPerSprite;
    state.counters["draw_items_ns_per_sprite"] = (partSeconds - updateSeconds) * nsPerSprite;
  }
  if (part != Part::Renderer) return;
  // Each timed call adds about one read of the thread clock to the time
  // inside the calls and one to the time outside; `timed_calls_per_frame`
  // tells how many there were.
  state.counters["upload_ns_per_sprite"] = uploadSeconds * nsPerSprite;
  state.counters["draw_ns_per_sprite"] = drawSeconds * nsPerSprite;
  state.counters["renderer_ns_per_sprite"] = (partSeconds - drawSeconds) * nsPerSprite;
  state.counters["timed_calls_per_frame"] =
      benchmark::Counter(static_cast<double>(timedCalls), benchmark::Counter::kAvgIterations);
}

// Engine: a fixed step and the draw into draw items and canvas commands.
void BM_SpritePathEngine(benchmark::State& state) { runSpritePath(state, Part::Engine); }

// The engine's frames back to back: no render, no wait between them.
void BM_SpritePathEngineBackToBack(benchmark::State& state) {
  std::optional<SpriteScene> opened;
  if (!openScene(state, opened)) return;
  SpriteScene& scene = *opened;
  const int sprites = static_cast<int>(state.range(0));
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    const double start = bench::threadCpuSeconds();
    scene.step();
    state.SetIterationTime(bench::threadCpuSeconds() - start);
    allocations += scope.allocations();
  }
  state.counters["ns_per_sprite"] = benchmark::Counter(
      static_cast<double>(sprites) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Renderer: the stage walk, vertex writing and upload, and the draw calls.
void BM_SpritePathRenderer(benchmark::State& state) { runSpritePath(state, Part::Renderer); }
// The renderer's own cost: the same without the driver's drawing.
void BM_SpritePathRendererWithoutDraws(benchmark::State& state) {
  runSpritePath(state, Part::RendererWithoutDraws);
}

void spriteArguments(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sprites", "px"});
  for (int sprites : {2000, 10000}) {
    for (int px : {64, 8}) b->Args({sprites, px});
  }
  b->UseManualTime()->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_SpritePathEngine)->Apply(spriteArguments);
BENCHMARK(BM_SpritePathEngineBackToBack)->Apply(spriteArguments);
BENCHMARK(BM_SpritePathRenderer)->Apply(spriteArguments);
BENCHMARK(BM_SpritePathRendererWithoutDraws)->Apply(spriteArguments);

}  // namespace
