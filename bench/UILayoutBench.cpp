// Loading the toolkit's largest sample layout (the loading dialog: a dimmed
// screen, panels, texts, buttons and modes) into a new container, as a UI
// screen does when it opens. Reports the time and the heap allocations per
// load. Then layouts of 1k, 8k and 32k elements of five kinds: the time per
// element (and the loader's steps per element) should not grow with the
// layout's size.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/SmokePass.h"
#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Xml.h"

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

// Named regions, boxes, filled sprites, small buttons and texts in turn, each
// placed by a formula on the one before.
std::string layoutOf(int64_t elements) {
  static const char* const kElements[] = {
      R"(<region id="e%" x="p.right" width="8" height="8"/>)",
      R"(<box id="e%" x="p.right" width="20" height="10" thickness="2"/>)",
      R"(<sprite id="e%" x="p.right" width="4" height="4" color="0xff336699"/>)",
      R"(<button id="e%" x="p.right" width="16" height="8" label="go"/>)",
      R"(<text id="e%" x="p.right" width="40" text="row"/>)",
  };
  std::string xml = "<data>";
  for (int64_t i = 0; i < elements - 1; ++i) {
    std::string element = kElements[i % 5];
    element.replace(element.find('%'), 1, std::to_string(i));
    const size_t previous = element.find("p.right");
    std::string before = "0";
    if (i > 0) {
      before = "e";
      before += std::to_string(i - 1);
      before += ".right";
    }
    element.replace(previous, 7, before);
    xml += element;
  }
  return xml + "</data>";
}

void BM_LoadLayoutOfSize(benchmark::State& state) {
  LayoutGame game;
  const int64_t elements = state.range(0);
  std::unique_ptr<pugi::xml_document> document = rt::Xml::parse(layoutOf(elements), "bench.xml");
  int64_t steps = 0;
  for (auto _ : state) {
    auto ui = rt::make<BkUI>();
    ui->load(document->document_element(), "bench.xml");
    steps = ui->loadSteps();
    benchmark::DoNotOptimize(ui.get());
    state.PauseTiming();
    ui->destroy();
    BkG::bitmap->clearCache();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * elements);
  state.counters["time_per_element"] = benchmark::Counter(
      static_cast<double>(elements), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["steps_per_element"] = static_cast<double>(steps) / static_cast<double>(elements);
}
// The larger layouts take seconds in a sanitized build: the smoke pass loads
// the smallest only.
BENCHMARK(BM_LoadLayoutOfSize)
    ->Apply([](benchmark::internal::Benchmark* sizes) {
      sizes->Arg(1024);
      if (!bench::smokePass()) sizes->Arg(8192)->Arg(32768);
    })
    ->Unit(benchmark::kMillisecond);

}  // namespace
