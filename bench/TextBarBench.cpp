// Per-frame paths of the HUD: a text whose value changes every frame (the
// score line, the frame-rate counter) and a screen of status bars whose
// values change every frame. Each reports its heap allocations per frame; once
// warm, a text that keeps its size and the bars must make none.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkBar.h"
#include "display/text/TextPainter.h"

namespace {

using namespace brindlekit;

struct HudWorld {
  HudWorld() {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
    BkG::renderTile = true;
    BkG::renderBlit = false;
  }
  ~HudWorld() {
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
};

void report(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The score line: same field width and line count every frame, new digits.
// Painted at once, each change is rebuilt in the frame. Painted in the
// background, as play draws it, each frame shows the pixels painted since
// the last change and hands over the next one; the time is then the main
// thread's alone (the painter is waited for outside it, as the rest of an
// 8 ms frame would).
void changeScoreLineEveryFrame(benchmark::State& state, bool inBackground) {
  HudWorld world;
  auto text = rt::make<BkText>(0, 0, 400, std::string("Score:0 | Misses:0 | Accuracy:0 %"), 16);
  text->setBorderStyle(static_cast<BkTextBorderStyle>(state.range(0)), 0xFF000000, 1, 1);
  text->paintInBackground = inBackground;
  const auto show = [&](const std::string& value) {
    text->set_text(value);
    if (inBackground) {
      text->draw();
    } else {
      text->regenGraphic();
    }
  };
  std::vector<std::string> values;
  for (int i = 0; i < 64; ++i) {
    values.push_back("Score:" + std::to_string(100000 + i * 137) + " | Misses:" + std::to_string(10 + i % 80) +
                     " | Accuracy:" + std::to_string(50 + i % 49) + " %");
  }
  for (const std::string& v : values) {  // warm: every buffer grows to its largest
    show(v);
    display::TextPainter::instance().waitUntilIdle();
  }
  size_t i = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    show(values[i]);
    allocations += scope.allocations();
    if (inBackground) {
      state.PauseTiming();
      display::TextPainter::instance().waitUntilIdle();
      state.ResumeTiming();
    }
    i = (i + 1) % values.size();
  }
  benchmark::DoNotOptimize(text->graphic.get());
  report(state, allocations);
  text->destroy();
}

void BM_TextChangingEveryFrame(benchmark::State& state) { changeScoreLineEveryFrame(state, false); }
BENCHMARK(BM_TextChangingEveryFrame)->Arg(0)->Arg(2)->ArgNames({"border"})->Unit(benchmark::kMicrosecond);

void BM_TextChangingEveryFrameInBackground(benchmark::State& state) { changeScoreLineEveryFrame(state, true); }
BENCHMARK(BM_TextChangingEveryFrameInBackground)->Arg(0)->Arg(2)->ArgNames({"border"})->Unit(benchmark::kMicrosecond);

void BM_BarsUpdatingEveryFrame(benchmark::State& state) {
  HudWorld world;
  std::vector<rt::Ref<BkBar>> bars;
  for (int i = 0; i < 200; ++i) {
    bars.push_back(rt::make<BkBar>(0, i * 3.0, static_cast<BkBarFillDirection>(i % 8), 120, 10));
  }
  double value = 0;
  for (auto& bar : bars) bar->set_value(50);  // warm
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    value = value >= 100 ? 0 : value + 0.7;
    for (auto& bar : bars) {
      bar->set_value(value);
      bar->update(1.0 / 60);
    }
    allocations += scope.allocations();
  }
  report(state, allocations);
  for (auto& bar : bars) bar->destroy();
}
BENCHMARK(BM_BarsUpdatingEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
