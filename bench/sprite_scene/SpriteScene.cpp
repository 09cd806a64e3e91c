// sprite_scene <sprites = 2000> <measured frames = 300> <scale = 1> [picture.ppm]
//
// Opens the 1280 x 720 window, runs the engine with one state of bouncing,
// turning, tinted sprites and draws every frame through the cameras and the
// GL renderer without vsync. After 30 warm-up frames it times the measured
// frames (a fixed step and the draw, the buffer swap of the frame before and
// the GL render) and prints one line:
//   sprite_scene n=<N> median_ms=<m> mean_ms=<a> step_ms=.. render_ms=.. swap_ms=.. cpu_ms=.. process_cpu_ms=..
// (FrameSplit: the medians of the frame's parts and of its CPU time, main thread and all threads).
// Given a picture path, it writes the last frame there (FramePicture.h) and
// names the GL renderer that drew it on the standard error.
#include <cstdio>
#include <cstdlib>

#include "bench/sprite_scene/FramePicture.h"
#include "bench/sprite_scene/FrameSplit.h"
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
  const char* picture = argc > 4 ? argv[4] : nullptr;

  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  attributes.resizable = false;
  attributes.context.vsync = false;
  attributes.context.depth = false;
  attributes.context.stencil = false;
  attributes.context.type = host::Window::kOpenGL;  // GL even where its renderer is a rasteriser
  app->createWindow(attributes);
  host::Window* window = app->window();
  if (!window || window->isHeadless()) {
    std::fprintf(stderr, "sprite_scene: no window (is a display server running?)\n");
    return 1;
  }
  window->makeCurrent();
  int status = 0;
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

    sprite_scene::FrameSplit split(measured);
    // The application's frame order when it runs behind (as a loop without
    // vsync always does): the step, the swap of the frame before, the render.
    for (int frame = 0; frame < kWarmUpFrames + measured; ++frame) {
      split.start();
      clock += 17;
      stage->broadcastEnterFrame();
      split.stepped();
      if (frame > 0) window->swapBuffers();
      split.swapped();
      renderer.render(*stage, kWidth, kHeight, 0x000000);
      split.rendered(frame >= kWarmUpFrames);
    }
    if (picture) {
      if (!sprite_scene::writeFramePicture(picture, kWidth, kHeight)) status = 1;
      std::fprintf(stderr, "sprite_scene: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    }
    window->swapBuffers();
    split.print("sprite_scene", sprites);

    stage->removeChild(game);
    if (game->_state) game->_state->destroy();
    game = nullptr;
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
  return status;
}
