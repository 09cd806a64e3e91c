// Song data on the paths that matter for play: reading a large chart into its
// note list before a song starts, and turning the music position into a step
// and beat every frame with a tempo map of 100 changes (which must not allocate).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "runtime/Trace.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"

namespace {

using beatwick::Conductor;
using beatwick::Section;
using beatwick::SectionNote;
using beatwick::Song;

// A chart of `noteCount` notes in sections of 16 steps, 16 notes each; every
// `changeEvery`-th section changes the tempo (0: never).
std::string chartText(int noteCount, int changeEvery) {
  std::string text = R"({"song":{"song":"Wobbet","bpm":150,"needsVoices":true,"speed":2.2,"player1":"zov",)"
                     R"("player2":"tolp","duvVersion":"duv","noteStyle":"normal","stage":"stage","notes":[)";
  double time = 0;
  int sections = (noteCount + 15) / 16;
  for (int s = 0; s < sections; ++s) {
    if (s > 0) text += ",";
    bool changes = changeEvery > 0 && s % changeEvery == 0;
    text += R"({"lengthInSteps":16,"typeOfSection":0,"mustHitSection":)" + std::string(s % 2 ? "true" : "false") +
            R"(,"bpm":)" + std::to_string(changes ? 150 + s % 7 : 150) + R"(,"changeBPM":)" +
            (changes ? "true" : "false") + R"(,"altAnim":false,"sectionNotes":[)";
    for (int n = 0; n < 16 && s * 16 + n < noteCount; ++n) {
      if (n > 0) text += ",";
      text += std::string("[") + std::to_string(time) + "," + std::to_string(n % 8) + "," + (n % 5 == 0 ? "350.5" : "0") + "]";
      time += 100;
    }
    text += "]}";
  }
  return text + "]}}";
}

void BM_LoadChart(benchmark::State& state) {
  std::string text = chartText(static_cast<int>(state.range(0)), 0);
  size_t notes = 0;
  for (auto _ : state) {
    auto chart = Song::parseJSONshit(Song::trimChartText(text));
    notes = 0;
    for (const Section& section : chart->notes) notes += section.sectionNotes.size();
    benchmark::DoNotOptimize(notes);
  }
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadChart)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PositionToStepAndBeat(benchmark::State& state) {
  Conductor::initStatics();
  // 101 sections, each after the first changing the tempo: a map of 100 changes.
  std::vector<Section> sections(101);
  for (size_t i = 1; i < sections.size(); ++i) {
    sections[i].changeBPM = true;
    sections[i].bpm = 100 + static_cast<double>(i);
  }
  Song chart("Wobbet", sections, 100);
  Conductor::mapBPMChanges(chart);
  double end = Conductor::bpmChangeMap.back().songTime + 5000;
  double position = 0;
  bench::AllocationScope allocations;
  for (auto _ : state) {
    position += 16.7;
    if (position > end) position = 0;
    benchmark::DoNotOptimize(Conductor::stepAt(position));
    benchmark::DoNotOptimize(Conductor::beatAt(position));
  }
  state.counters["tempoChanges"] = static_cast<double>(Conductor::bpmChangeMap.size());
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations.allocations()), benchmark::Counter::kAvgIterations);
  Conductor::initStatics();
}
BENCHMARK(BM_PositionToStepAndBeat);

}  // namespace
