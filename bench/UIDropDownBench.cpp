// Building a drop-down menu from a list of entries, as the chart editor does
// with its song, character and stage lists: the time per entry at 100, 1,000
// and 5,000 entries. A build costs the same per entry whatever the length.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/UIBenchEngine.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"

namespace {

using namespace brindlekit;

void BM_DropDownBuild(benchmark::State& state) {
  bench::UIBenchEngine engine;
  std::vector<std::string> labels;
  for (int64_t i = 0; i < state.range(0); ++i) labels.push_back("entry" + std::to_string(i));
  const BkUIDropDownMenu::Entries entries = BkUIDropDownMenu::makeStrIdLabelArray(labels);
  for (auto _ : state) {
    auto menu = rt::make<BkUIDropDownMenu>(0, 0, entries);
    benchmark::DoNotOptimize(menu.get());
    state.PauseTiming();
    menu->destroy();
    menu = nullptr;
    state.ResumeTiming();
  }
  state.counters["perEntry_us"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DropDownBuild)->Arg(100)->Arg(1000)->Arg(5000)->ArgNames({"entries"})->Unit(benchmark::kMillisecond);

}  // namespace
