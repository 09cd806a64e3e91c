// Loading the toolkit's largest sample layout (the loading dialog: a dimmed
// screen, panels, texts, buttons and modes) into a new container, as a UI
// screen does when it opens. Reports the time and the heap allocations per
// load.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

namespace {

using namespace brindlekit;

class LayoutGame {
 public:
  LayoutGame() {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::width = 1280;
    BkG::height = 720;
    BkG::cameras->reset();
  }
  ~LayoutGame() {
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
};

void BM_LoadLoadingScreenLayout(benchmark::State& state) {
  LayoutGame game;
  LoadedXml layout = U::xml(BkUIAssets::XML_DEFAULT_LOADING_SCREEN_ID);
  if (!layout) {
    state.SkipWithError("the sample layout is missing");
    return;
  }
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    auto ui = rt::make<BkUI>(layout.node);
    benchmark::DoNotOptimize(ui.get());
    allocations += scope.allocations();
    state.PauseTiming();
    ui->destroy();
    state.ResumeTiming();
  }
  state.counters["allocs_per_load"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadLoadingScreenLayout)->Unit(benchmark::kMillisecond);

}  // namespace
