#pragma once
// The generated pack's charts as the play benchmarks pick them: every chart
// file with its note count, last note and stage, and the hardest one played
// on a given stage.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchPack.h"
#include "runtime/File.h"
#include "source/song/Song.h"

namespace bench {

// One chart file of the pack: its folder and chart name as the game loads it.
struct PackChart {
  std::string folder, chart;
  size_t notes = 0;
  double lastNoteMs = 0;
  std::string stage;
};

inline std::vector<PackChart> packCharts() {
  namespace fs = std::filesystem;
  std::vector<PackChart> charts;
  const fs::path data = fs::path(packFolder()) / "assets" / "data";
  for (const auto& folder : fs::directory_iterator(data)) {
    if (!folder.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (file.path().extension() != ".json") continue;
      rt::Ref<beatwick::Song> song;
      try {
        song = beatwick::Song::parseJSONshit(beatwick::Song::trimChartText(rt::File::getContent(file.path().string())));
      } catch (const std::exception&) {
        continue;  // not a chart
      }
      PackChart chart{folder.path().filename().string(), file.path().stem().string(), 0, 0,
                      song->stage.value_or("stage")};
      for (const auto& section : song->notes) {
        chart.notes += section.sectionNotes.size();
        for (const auto& note : section.sectionNotes) chart.lastNoteMs = std::max(chart.lastNoteMs, note.strumTime);
      }
      charts.push_back(std::move(chart));
    }
  }
  return charts;
}

// Orders charts by how hard they are: the most notes, the shorter one on a tie.
inline bool easierChart(const PackChart& a, const PackChart& b) {
  return a.notes != b.notes ? a.notes < b.notes : a.lastNoteMs > b.lastNoteMs;
}

// The pack's stages: "brelling", and the hall every other stage id gives.
inline constexpr const char* kPackStages[] = {"stage", "brelling"};

// The chart with the most notes played on `stage` (empty when none is).
inline PackChart hardestChartOn(std::string_view stage) {
  std::vector<PackChart> charts = packCharts();
  std::erase_if(charts, [&](const PackChart& chart) { return (chart.stage == "brelling") != (stage == "brelling"); });
  if (charts.empty()) return {};
  return *std::max_element(charts.begin(), charts.end(), easierChart);
}

// The hardest chart on "stage" for a benchmark that plays it; empty, the
// benchmark skipped with the reason, when the pack or its charts are missing.
inline PackChart hardestStageChartOrSkip(benchmark::State& state) {
  if (!std::filesystem::exists(packFolder() + "/manifest/default.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return {};
  }
  PackChart chart = hardestChartOn("stage");
  if (chart.chart.empty()) state.SkipWithError("the pack has no chart");
  return chart;
}

}  // namespace bench
