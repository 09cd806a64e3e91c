// One frame of the debugger overlay as a game would run it: the debugger
// shown with the Tools window and two more windows open, 500 sprites in the
// state and all of them selected, the pointer tool dragging a selection
// rectangle while the mouse moves. A frame is the mouse event, the layer's
// update and its drawing after the game's (tool drawings and the outlines
// of the 500 selected sprites, copied into the camera in the blit render
// mode). Reports the time and the heap allocations per frame; once warm a
// frame must make none.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/debug/BkDebugger.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/debug/interaction/tools/Pointer.h"
#include "brindlekit/system/debug/watch/Tracker.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/BitmapData.h"
#include "display/events/MouseEvent.h"

namespace {

using namespace brindlekit;

constexpr int kSprites = 500;

class OverlayScene {
 public:
  explicit OverlayScene(bool blit) {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::renderTile = !blit;
    BkG::renderBlit = blit;
    BkG::cameras->reset();
    BkG::debugger->set_visible(true);
    // Each run is a new start: window ids count from 0 and no window was hidden.
    Window::WINDOW_AMOUNT = 0;
    if (BkG::save && BkG::save->data) BkG::save->data->remove("windowSettings");
    for (int i = 0; i < kSprites; ++i) {
      auto sprite = rt::make<BkSprite>((i % 25) * 50.0, (i / 25) * 34.0);
      sprite->makeGraphic(40, 30, 0xFF3080FF);
      sprites_.push_back(sprite);
    }
    debugger_ = rt::make<BkDebugger>();
    Tooltip::init(debugger_);
    tools_ = rt::make<Interaction>(debugger_);
    debugger_->addChild(tools_);
    windows_.push_back(rt::make<Watch>("Watch", nullptr, 200, 150));
    windows_.push_back(rt::make<Tracker>("Tracker", nullptr, 200, 150));
    for (auto& window : windows_) debugger_->addChild(window);
    for (auto& sprite : sprites_) tools_->selectedItems->add(sprite);
    tools_->setActiveTool(rt::refOf(tools_->getTool<Pointer>()));
    display::MouseEvent press(display::MouseEvent::MOUSE_DOWN, 600, 300);
    tools_->handleMouseClick(press);
  }
  ~OverlayScene() {
    tools_->destroy();
    tools_->Window::destroy();
    for (auto& window : windows_) window->destroy();
    for (auto& tip : Tooltip::_tooltips) tip->destroy();
    Tooltip::_tooltips.clear();
    Tooltip::_container = nullptr;
    for (auto& sprite : sprites_) sprite->destroy();
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }

  void frame() {
    step_ = (step_ + 1) % 200;
    display::MouseEvent move(display::MouseEvent::MOUSE_MOVE, 600 + step_, 300 + step_ / 2);
    tools_->updateMouse(move);
    BkG::cameras->lock();
    BkG::cameras->render();
    BkG::cameras->unlock();
    tools_->update();
    for (auto& window : windows_) window->update();
    tools_->postDraw();
  }
  // Tile mode: the drawing commands the overlay left in the default camera
  // this frame. Blit mode: the pixels of its buffer that show more than the
  // background fill.
  size_t drawnCommands() const {
    if (!BkG::camera) return 0;
    if (BkG::camera->canvas) return BkG::camera->canvas->graphics()->commandCount();
    const display::BitmapData* buffer = BkG::camera->buffer.get();
    if (!buffer) return 0;
    std::size_t drawn = 0;
    for (int y = 0; y < buffer->height(); ++y) {
      for (int x = 0; x < buffer->width(); ++x) drawn += buffer->getPixel32(x, y) != BkG::camera->bgColor;
    }
    return drawn;
  }
  bool toolsActive() const { return tools_->isActive(); }

 private:
  std::vector<rt::Ref<BkSprite>> sprites_;
  rt::Ref<BkDebugger> debugger_;
  rt::Ref<Interaction> tools_;
  std::vector<rt::Ref<Window>> windows_;
  int step_ = 0;
};

void BM_DebuggerOverlayFrame(benchmark::State& state) {
  OverlayScene scene(state.range(0) != 0);
  for (int i = 0; i < 3; ++i) scene.frame();  // warm: drawing commands and canvases at their largest
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    scene.frame();
    allocations += scope.allocations();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters[state.range(0) != 0 ? "camera_pixels_drawn" : "camera_commands"] =
      static_cast<double>(scene.drawnCommands());
  state.counters["active"] = scene.toolsActive() ? 1 : 0;
}
BENCHMARK(BM_DebuggerOverlayFrame)->Arg(0)->Arg(1)->ArgNames({"blit"})->Unit(benchmark::kMicrosecond);

}  // namespace
