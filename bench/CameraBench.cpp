// A frame of the engine's drawing: 2,000 turning, tinted sprites on two
// cameras, updated, drawn into the cameras' batches and rendered into
// display-layer commands, as the game loop does once per frame. Reports CPU
// time, items rendered (draw calls) and heap allocations per frame, which
// must be 0 once the pools and vectors have grown. The worst case alternates
// two textures, so no two neighbours batch.
//
// The same scene in blit mode (a window without GL): each sprite is drawn
// into the cameras' pixel buffers on the CPU at once, so the frame's time is
// the whole of its drawing. The presented variant also composes the stage
// into the window-sized frame a window without GL shows.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/BkObject.h"
#include "display/BitmapData.h"
#include "display/SoftwareStageRenderer.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "host/Application.h"
#include "host/Window.h"

namespace {

using namespace brindlekit;

constexpr int kSprites = 2000;

class CameraScene {
 public:
  CameraScene(int textures, bool blit) {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::renderTile = !blit;
    BkG::renderBlit = blit;
    BkObject::defaultPixelPerfectPosition = blit;
    // The presented variant shows the cameras through the stage.
    if (blit) BkG::cameras->container = container_;
    BkG::cameras->reset();
    second_ = BkG::cameras->add(rt::make<BkCamera>(640, 0, 640, 360, 0.5));
    for (int t = 0; t < textures; ++t) {
      auto bitmap = rt::make<display::BitmapData>(64, 64, true, 0xFF000000u | (0x3377AAu + t * 0x202020u));
      graphics_.push_back(BkGraphic::fromBitmapData(bitmap, true, std::nullopt, false));
    }
    for (int i = 0; i < kSprites; ++i) {
      auto sprite = rt::make<BkSprite>((i * 37) % 1216, (i * 53) % 656, graphics_[i % textures]);
      sprite->velocity->set((i % 7) * 20 - 60, (i % 5) * 20 - 40);
      sprite->set_color(0xFF000000u | (i * 2654435761u));
      sprites_.push_back(sprite);
    }
  }

  ~CameraScene() {
    for (auto& sprite : sprites_) sprite->destroy();
    sprites_.clear();
    second_ = nullptr;
    for (auto& graphic : graphics_) graphic->destroy();
    graphics_.clear();
    BkG::bitmap->reset();
    BkG::cameras->container = nullptr;
    BkG::shutdown();
    BkG::bitmap = nullptr;
    BkObject::defaultPixelPerfectPosition = false;
  }

  // The cameras' display objects, as the game object holds them.
  const rt::Ref<display::Sprite>& container() const { return container_; }

  // One frame with every sprite on both cameras: the batches and the display
  // layer's copies of them reach the largest size the scene can need.
  void warmUpWithEverySpriteVisible() {
    std::vector<std::pair<double, double>> saved;
    for (auto& sprite : sprites_) {
      saved.emplace_back(sprite->x, sprite->y);
      sprite->setPosition(300, 100);
    }
    frame();
    for (std::size_t i = 0; i < sprites_.size(); ++i) sprites_[i]->setPosition(saved[i].first, saved[i].second);
  }

  void frame() {
    const double elapsed = 1.0 / 60;
    for (auto& sprite : sprites_) {
      sprite->set_angle(sprite->angle + 1);
      sprite->update(elapsed);
      if (sprite->x < 0 || sprite->x > 1216) sprite->velocity->set_x(-sprite->velocity->x());
      if (sprite->y < 0 || sprite->y > 656) sprite->velocity->set_y(-sprite->velocity->y());
    }
    BkG::cameras->update(elapsed);
    BkG::cameras->lock();
    for (auto& sprite : sprites_) sprite->draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
  }

 private:
  rt::Ref<display::Sprite> container_ = rt::make<display::Sprite>();
  std::vector<rt::Ref<BkGraphic>> graphics_;
  std::vector<rt::Ref<BkSprite>> sprites_;
  rt::Ref<BkCamera> second_;
};

// Runs warmed-up frames of the scene, counting allocations; `after` runs
// after each frame, inside the count.
template <class After>
void runFrames(benchmark::State& state, CameraScene& scene, After after) {
  scene.warmUpWithEverySpriteVisible();
  after();
  for (int i = 0; i < 3; ++i) {
    scene.frame();
    after();
  }
  uint64_t allocations = 0;
  int64_t drawCalls = 0;
  BkDrawBaseItem::drawCalls = 0;  // only tile mode counts them
  for (auto _ : state) {
    bench::AllocationScope scope;
    scene.frame();
    after();
    allocations += scope.allocations();
    drawCalls += BkDrawBaseItem::drawCalls;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / frames;
}

void BM_CameraFrame(benchmark::State& state) {
  CameraScene scene(static_cast<int>(state.range(0)), false);
  runFrames(state, scene, [] {});
}
BENCHMARK(BM_CameraFrame)->Arg(1)->Arg(2)->ArgNames({"textures"})->Unit(benchmark::kMillisecond);

void BM_CameraFrameBlit(benchmark::State& state) {
  CameraScene scene(static_cast<int>(state.range(0)), true);
  runFrames(state, scene, [] {});
}
BENCHMARK(BM_CameraFrameBlit)->Arg(1)->Arg(2)->ArgNames({"textures"})->Unit(benchmark::kMillisecond);

void BM_CameraFrameBlitPresented(benchmark::State& state) {
  CameraScene scene(1, true);
  auto application = rt::make<host::Application>(host::ApplicationOptions{true, true, 1});
  host::WindowAttributes attributes;
  attributes.context.type = host::Window::kSoftware;
  host::Window& window = application->createWindow(attributes);
  auto stage = rt::make<display::Stage>(1280, 720);
  stage->addChild(scene.container());
  display::SoftwareStageRenderer renderer;
  runFrames(state, scene, [&] { renderer.render(*stage, 1280, 720, 0, window); });
  stage->removeChild(scene.container());
}
BENCHMARK(BM_CameraFrameBlitPresented)->Unit(benchmark::kMillisecond);

}  // namespace
