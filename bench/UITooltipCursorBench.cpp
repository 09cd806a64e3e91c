// A UI screen of 100 toolkit buttons with 20 hover tooltips registered and
// the keyboard cursor on, updated and drawn every frame through the
// cameras: one tooltip shown (arg 1) or none (arg 0). Reports the time and
// the heap allocations per frame; once warm a frame must make none.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/UIBenchEngine.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUITooltipManager.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

namespace {

using namespace brindlekit;

constexpr int kWidgets = 100;
constexpr int kTooltips = 20;

class TooltipScreen {
 public:
  explicit TooltipScreen(bool oneShown) {
    tooltips_ = rt::make<BkUITooltipManager>();
    cursor_ = rt::make<BkUICursor>(nullptr, BkUICursor::INPUT_KEYS, BkUICursor::KEYS_TAB | BkUICursor::KEYS_ARROWS);
    for (int i = 0; i < kWidgets; ++i) {
      auto button = rt::make<BkUIButton>((i % 10) * 120.0 + 20, (i / 10) * 60.0 + 40, std::string("Button"));
      cursor_->addWidget(button.get());
      if (i < kTooltips) {
        auto data = rt::make<rt::AnonObject>();
        data->set("title", rt::Dynamic("Title " + std::to_string(i)));
        data->set("body", rt::Dynamic("What this button does"));
        tooltips_->add(button.get(), data);
      }
      widgets_.push_back(button);
    }
    cursor_->findVisibleLocation(0);
    if (oneShown) {
      tooltips_->stickyTooltipFor(widgets_[5].get());
      tooltips_->showTooltipFor(widgets_[5].get());
    }
  }
  ~TooltipScreen() {
    tooltips_->destroy();
    cursor_->destroy();
    for (auto& widget : widgets_) widget->destroy();
    widgets_.clear();
  }

  void frame() {
    const double elapsed = 1.0 / 60;
    for (auto& widget : widgets_) widget->update(elapsed);
    cursor_->update(elapsed);
    tooltips_->update(elapsed);
    BkG::cameras->update(elapsed);
    BkG::cameras->lock();
    for (auto& widget : widgets_) widget->draw();
    if (tooltips_->isVisible()) tooltips_->tooltip->draw();
    cursor_->draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
  }

 private:
  bench::UIBenchEngine engine_;  // first: set up before the widgets, torn down after them
  std::vector<rt::Ref<BkUIButton>> widgets_;
  rt::Ref<BkUITooltipManager> tooltips_;
  rt::Ref<BkUICursor> cursor_;
};

void BM_UITooltipCursorScreenFrame(benchmark::State& state) {
  TooltipScreen screen(state.range(0) != 0);
  for (int i = 0; i < 3; ++i) screen.frame();  // warm: draw items at their largest
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    screen.frame();
    allocations += scope.allocations();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UITooltipCursorScreenFrame)->DenseRange(0, 1)->ArgNames({"shown"})->Unit(benchmark::kMicrosecond);

}  // namespace
