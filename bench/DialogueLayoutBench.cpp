// Placing the typewriter's line breaks in one dialogue line of 4,000 and of
// 60,000 characters: the time grows with the line's length (it once grew with
// its square, 15 s for 4,000 characters).
#include <benchmark/benchmark.h>

#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/text/BkTypeText.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

namespace {

using namespace brindlekit;

struct TextWorld {
  TextWorld() {
    BkG::initStatics();
    if (!BkG::bitmap) BkG::bitmap = rt::make<BitmapFrontEnd>();
  }
  ~TextWorld() {
    BkG::bitmap->reset();
    BkG::shutdown();
    BkG::bitmap = nullptr;
  }
};

void BM_DialogueLineBreaks(benchmark::State& state) {
  TextWorld world;
  std::string line;
  for (int i = 0; static_cast<int64_t>(line.size()) < state.range(0); ++i) line += i % 7 ? "word " : "longerword ";
  line.resize(static_cast<size_t>(state.range(0)));
  // The dialogue box's text field: 32 px type in a box 1000 px wide.
  auto text = rt::make<BkTypeText>(240, 500, 1000, std::string(), 32);
  for (auto _ : state) {
    text->resetText(line);
    text->start(0.04, true);
    benchmark::DoNotOptimize(text->_finalText.data());
  }
  state.SetComplexityN(state.range(0));
  text->destroy();
}
BENCHMARK(BM_DialogueLineBreaks)->Arg(4000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
