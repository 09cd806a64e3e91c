// A screen of 200 toolkit widgets (text buttons, check boxes, numeric
// steppers and text fields) updated and drawn every frame through the
// cameras, as a UI screen does. Reports the time and the heap allocations
// per frame; once warm a frame must make none.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/UIBenchEngine.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

namespace {

using namespace brindlekit;

constexpr int kWidgets = 200;

class WidgetScreen {
 public:
  // kind 0 to 3: only buttons, check boxes, steppers or text fields; 4: all four in turn.
  explicit WidgetScreen(int kind) {
    for (int i = 0; i < kWidgets; ++i) {
      const double x = (i % 8) * 160.0;
      const double y = (i / 8) * 28.0;
      switch (kind < 4 ? kind : i % 4) {
        case 0: widgets_.push_back(rt::make<BkUIButton>(x, y, std::string("Button"))); break;
        case 1: widgets_.push_back(rt::make<BkUICheckBox>(x, y, nullptr, nullptr, std::string("Check"))); break;
        case 2: widgets_.push_back(rt::make<BkUINumericStepper>(x, y, 1, i)); break;
        default: widgets_.push_back(rt::make<BkUIInputText>(x, y, 120, std::string("Field"))); break;
      }
    }
  }
  ~WidgetScreen() {
    for (auto& widget : widgets_) widget->destroy();
    widgets_.clear();
  }

  void frame() {
    const double elapsed = 1.0 / 60;
    for (auto& widget : widgets_) widget->update(elapsed);
    BkG::cameras->update(elapsed);
    BkG::cameras->lock();
    for (auto& widget : widgets_) widget->draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
  }

 private:
  bench::UIBenchEngine engine_;  // first: set up before the widgets, torn down after them
  std::vector<rt::Ref<BkSprite>> widgets_;
};

void BM_UIWidgetScreenFrame(benchmark::State& state) {
  WidgetScreen screen(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) screen.frame();  // warm: draw items and canvases at their largest
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    screen.frame();
    allocations += scope.allocations();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UIWidgetScreenFrame)->DenseRange(0, 4)->ArgNames({"kind"})->Unit(benchmark::kMicrosecond);

}  // namespace
