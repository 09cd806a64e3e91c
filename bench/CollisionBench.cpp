// Collision per frame: objects moving about a 1280 x 720 world, each frame
// updated and collided against each other and against walls through the
// registry's quad tree, with the cost and the allocations of one frame; and
// one pixel-exact check of two sprites, unrotated and rotated.
#include <benchmark/benchmark.h>

#include <random>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/util/BkCollision.h"

namespace {

using namespace brindlekit;

struct World {
  rt::Ref<BkGroup> movers = rt::make<BkGroup>();
  rt::Ref<BkGroup> walls = rt::make<BkGroup>();

  explicit World(int count) {
    BkG::width = 1280;
    BkG::height = 720;
    BkG::worldBounds->set(-10, -10, 1300, 740);
    BkG::worldDivisions = 6;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(20, 1240), y(20, 680), speed(-200, 200);
    for (int i = 0; i < count; ++i) {
      auto mover = rt::make<BkObject>(x(random), y(random), 16, 16);
      mover->velocity->set(speed(random), speed(random));
      mover->elasticity = 1;
      movers->add(mover);
    }
    const double edges[4][4] = {{0, 0, 1280, 10}, {0, 710, 1280, 10}, {0, 0, 10, 720}, {1270, 0, 10, 720}};
    for (const auto& e : edges) {
      auto wall = rt::make<BkObject>(e[0], e[1], e[2], e[3]);
      wall->set_immovable(true);
      walls->add(wall);
    }
  }

  void frame() {
    movers->update(1.0 / 60);
    BkG::collide(movers.get(), walls.get());
    BkG::collide(movers.get());
  }
};

void BM_CollideFrame(benchmark::State& state) {
  BkG::initStatics();
  World world(static_cast<int>(state.range(0)));
  for (int i = 0; i < 10; ++i) world.frame();  // warm the tree and list caches
  uint64_t allocations = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.frame();
    allocations += scope.allocations();
    ++frames;
  }
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(state.range(0));
  BkG::shutdown();
}
BENCHMARK(BM_CollideFrame)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PixelPerfectCheck(benchmark::State& state) {
  BkG::initStatics();
  if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
  BkG::renderTile = true;
  auto camera = rt::make<BkCamera>(0, 0, 640, 480, 1);
  auto a = rt::make<BkSprite>(0, 0);
  a->makeGraphic(64, 64, 0x80FF0000, true);
  auto b = rt::make<BkSprite>(48, 48);
  b->makeGraphic(64, 64, 0x80FF0000, true);
  a->set_angle(static_cast<double>(state.range(0)));
  // Fully transparent where it matters would end early; tolerance 255 makes
  // every pixel of the overlap region fail, so the whole region is read.
  for (int i = 0; i < 3; ++i) BkCollision::pixelPerfectCheck(a.get(), b.get(), 255, camera.get());
  uint64_t allocations = 0;
  int64_t checks = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    benchmark::DoNotOptimize(BkCollision::pixelPerfectCheck(a.get(), b.get(), 255, camera.get()));
    allocations += scope.allocations();
    ++checks;
  }
  state.counters["allocations_per_check"] = static_cast<double>(allocations) / static_cast<double>(checks);
  a->destroy();
  b->destroy();
  camera->destroy();
  BkG::bitmap = nullptr;
  BkG::shutdown();
}
BENCHMARK(BM_PixelPerfectCheck)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
