// sprite_scene <sprites = 2000> <measured frames = 300> <scale = 1>
//
// Opens the 1280 x 720 window, runs the engine with one state of bouncing,
// turning, tinted sprites and draws every frame through the cameras and the
// GL renderer without vsync. After 30 warm-up frames it times the measured
// frames (a fixed step, the draw, the GL render and the buffer swap) and
// prints one line:
//   sprite_scene n=<N> median_ms=<m> mean_ms=<a>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "bench/sprite_scene/SceneState.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "host/Application.h"
#include "host/Window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 30;

double argument(int argc, char** argv, int index, double fallback) {
  if (index >= argc) return fallback;
  char* end = nullptr;
  const double value = std::strtod(argv[index], &end);
  return end != argv[index] && value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace brindlekit;
  const int sprites = static_cast<int>(argument(argc, argv, 1, 2000));
  const int measured = static_cast<int>(argument(argc, argv, 2, 300));
  const double scale = argument(argc, argv, 3, 1.0);

  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  attributes.resizable = false;
  attributes.context.vsync = false;
  attributes.context.depth = false;
  attributes.context.stencil = false;
  app->createWindow(attributes);
  host::Window* window = app->window();
  if (!window || window->isHeadless()) {
    std::fprintf(stderr, "sprite_scene: no window (is a display server running?)\n");
    return 1;
  }
  window->makeCurrent();
  {
    display::GLRenderer renderer;

    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    // One fixed step per drawn frame: the game's clock advances a step per frame.
    int32_t clock = 0;
    auto game = rt::make<BkGame>(kWidth, kHeight, [sprites, scale] {
      return rt::Ref<BkState>(rt::make<sprite_scene::SceneState>(sprites, scale));
    }, 1.0, 60, 60, true);
    game->getTimer = [&clock] { return clock; };
    auto stage = rt::make<display::Stage>(kWidth, kHeight, 1000);
    stage->addChild(game);

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(measured));
    for (int frame = 0; frame < kWarmUpFrames + measured; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      clock += 17;
      stage->broadcastEnterFrame();
      renderer.render(*stage, kWidth, kHeight, 0x000000);
      window->swapBuffers();
      const auto end = std::chrono::steady_clock::now();
      if (frame >= kWarmUpFrames) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n == 0 ? 0 : (n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2);
    const double mean = n == 0 ? 0 : std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(n);
    std::printf("sprite_scene n=%d median_ms=%.3f mean_ms=%.3f\n", sprites, median, mean);

    stage->removeChild(game);
    if (game->_state) game->_state->destroy();
    game = nullptr;
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
  return 0;
}
