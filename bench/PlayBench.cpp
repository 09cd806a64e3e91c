// Song play on its costly paths, with the generated pack's art: setting up
// the play of the pack's longest chart (time to the first frame of play) and
// of two damaged charts (the notes built and the memory they take), one
// frame with 2,000 notes on screen, and the pack's chart with the most notes
// played by the bot frame by frame (update + draw CPU time, median and p99,
// allocations per frame after the first second). The game runs off the
// stage, stepped by hand at 120 steps a second, without the song audio for
// the frame benchmarks (the clock moves by the steps alone), so no sound
// device is needed. The pack must sit beside the benchmark binary. The fill
// benchmark draws the bot's play on each of the pack's stages with the GL
// renderer (a display server is needed) and counts the pixels it covers.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/GLCallScope.h"
#include "bench/PackCharts.h"
#include "bench/Percentile.h"
#include "bench/PlayEngineScope.h"
#include "bench/PlayGame.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/gl/GLHeaders.h"
#include "display/gl/GLRenderer.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/LocalStore.h"
#include "runtime/File.h"
#include "runtime/TraceFunction.h"
#include "source/play/Note.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Paths.h"
#include "source/song/ChartCheck.h"
#include "source/song/Conductor.h"
#include "source/song/SongOffsetFile.h"
#include "tests/source/song/TapChart.h"

namespace {

namespace fs = std::filesystem;
using beatwick::Conductor;
using beatwick::PlayState;
using beatwick::Song;

constexpr double kStepMs = bench::PlayGame::kStepMs;

using bench::packFolder;

bool packPresent(benchmark::State& state) {
  if (fs::exists(packFolder() + "/manifest/default.json")) return true;
  state.SkipWithError("the pack is not built beside the benchmark");
  return false;
}

using bench::PackChart;
using bench::easierChart;
using bench::packCharts;

// The longest chart: last note latest, the one with more notes on a tie.
PackChart longestChart() {
  const auto charts = packCharts();
  return *std::max_element(charts.begin(), charts.end(), [](const PackChart& a, const PackChart& b) {
    return a.lastNoteMs != b.lastNoteMs ? a.lastNoteMs < b.lastNoteMs : a.notes < b.notes;
  });
}

PackChart hardestChart() {
  const auto charts = packCharts();
  return *std::max_element(charts.begin(), charts.end(), easierChart);
}

double threadCpuMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The engine, the pack and the settings as play finds them after the menus,
// with a game stepped by hand. The song audio is registered only when asked.
class PlayWorld {
 public:
  explicit PlayWorld(bool withSongAudio) : engine_("beatwick-play-bench", withSongAudio), game_("play-bench") {}

  void setting(const char* key, rt::Dynamic value) { brindlekit::BkG::save->data->set(key, std::move(value)); }
  // Switches to a new play of `song` and runs its first frame.
  void start(const rt::Ref<Song>& song) { game_.start(song); }
  // One engine step of 1/120 s and one draw.
  void frame() { game_.frame(); }
  bool playing() const { return game_.playing(); }
  PlayState& play() { return *PlayState::instance; }

 private:
  bench::PlayEngineScope engine_;
  bench::PlayGame game_;
};

void BM_PlaySetUpOfLongestChart(benchmark::State& state) {
  if (!packPresent(state)) return;
  const PackChart longest = longestChart();
  PlayWorld world(true);
  auto song = Song::loadFromJson(longest.chart, longest.folder);
  for (auto _ : state) world.start(song);
  state.SetLabel(longest.folder + "/" + longest.chart);
  state.counters["chartNotes"] = static_cast<double>(longest.notes);
}
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSetUpRuns = 1;  // the CI's smoke pass runs a sanitized build
#else
constexpr int kSetUpRuns = 5;
#endif
BENCHMARK(BM_PlaySetUpOfLongestChart)->Unit(benchmark::kMillisecond)->Iterations(kSetUpRuns);

// Charts built like two damaged ones: a hold of 10^8 ms kept alive by a note
// at 10^8 ms, and a tempo of 65,535 bpm whose 14 holds of 300 ms would be
// 18,340 pieces of 0.23 ms. Set-up time, the notes generation made and the
// resident memory the set-up added (the pack's Wobbet instrumental plays).
rt::Ref<Song> damagedChart(bool fastTempo) {
  beatwick::Section section;
  section.mustHitSection = true;
  if (fastTempo) {
    for (int i = 0; i < 80; ++i) section.sectionNotes.push_back({600.0 * i, i % 4, i % 6 == 0 ? 300.0 : 0.0, {}, std::nullopt});
  } else {
    section.sectionNotes.push_back({1000, 0, 1e8, {}, std::nullopt});
    section.sectionNotes.push_back({1e8, 1, 0, {}, std::nullopt});
  }
  auto song = rt::make<Song>("Wobbet", std::vector<beatwick::Section>{section}, fastTempo ? 65535 : 100);
  song->needsVoices = false;
  song->speed = 1;
  return song;
}

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void BM_PlaySetUpOfDamagedChart(benchmark::State& state) {
  if (!packPresent(state)) return;
  PlayWorld world(true);
  const rt::Ref<Song> song = damagedChart(state.range(0) != 0);
  rt::setTraceFunction([](std::string_view, int, std::string_view) {});
  double added = 0;
  for (auto _ : state) {
    const double before = residentMegabytes();
    world.start(song);
    added = std::max(added, residentMegabytes() - before);
  }
  rt::setTraceFunction(nullptr);
  state.counters["notes"] = static_cast<double>(world.play().unspawnNotes.size() + world.play().notes->length);
  state.counters["residentMBAdded"] = added;
  state.SetLabel(state.range(0) != 0 ? "65,535 bpm with 14 holds" : "10^8 ms hold and a note at 10^8 ms");
}
BENCHMARK(BM_PlaySetUpOfDamagedChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kSetUpRuns);

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// Song set-up at the note cap: the text of a chart of that many taps over
// twenty minutes (and of ten and twenty times as many, which the reader cuts
// to the cap) read and set up for play, up to its first frame. Time, the
// notes play made, and the peak resident memory above what the process held
// before: the peak only grows, so run one size a process
// (--benchmark_filter=BM_PlaySetUpAtNoteCap/60000).
void BM_PlaySetUpAtNoteCap(benchmark::State& state) {
  if (!packPresent(state)) return;
  const std::string text = beatwick::test::tapChartText(state.range(0), 20);
  PlayWorld world(false);
  const double before = peakResidentMegabytes();
  for (auto _ : state) world.start(Song::parseJSONshit(text));
  state.counters["peakMBAdded"] = peakResidentMegabytes() - before;
  state.counters["chartMB"] = static_cast<double>(text.size()) / (1 << 20);
  state.counters["notes"] = static_cast<double>(world.play().unspawnNotes.size() + world.play().notes->length);
}
BENCHMARK(BM_PlaySetUpAtNoteCap)
    ->Arg(beatwick::ChartCheck::MAX_NOTES)
    ->Arg(600'000)
    ->Arg(1'200'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// 1,600 tap notes and 100 sustained ones of three pieces each, all within the
// first 1.4 s of the song on both sides, so with the clock held at the song's
// start every one of them is spawned and on screen.
rt::Ref<Song> chartOf2000NotesOnScreen() {
  beatwick::Section section;
  section.mustHitSection = true;
  for (int i = 0; i < 1700; ++i) {
    const double sustain = i % 17 == 0 ? 300.0 : 0.0;
    section.sectionNotes.push_back(beatwick::SectionNote{100.0 + i * 0.75, i % 8, sustain, {}, std::nullopt});
  }
  auto song = rt::make<Song>("Wobbet", std::vector<beatwick::Section>{section}, 150);
  song->needsVoices = false;
  song->speed = 1;
  return song;
}

void BM_PlayFrameWith2000NotesOnScreen(benchmark::State& state) {
  if (!packPresent(state)) return;
  PlayWorld world(false);
  world.start(chartOf2000NotesOnScreen());
  while (world.playing() && world.play().startingSong) world.frame();
  // Warm: pools, draw lists and clip rectangles at their size.
  for (int i = 0; i < 240; ++i) {
    Conductor::songPosition = 0;
    world.frame();
  }
  if (!world.playing()) {
    state.SkipWithError("the play ended during warm-up");
    return;
  }
  const double onScreen = world.play().notes->length;
  uint64_t allocations = 0;
  for (auto _ : state) {
    Conductor::songPosition = 0;  // the clock held: every note stays on screen
    bench::AllocationScope scope;
    world.frame();
    allocations += scope.allocations();
  }
  state.counters["notesOnScreen"] = onScreen;
  state.counters["allocsPerFrame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayFrameWith2000NotesOnScreen)->Unit(benchmark::kMicrosecond);

using bench::percentile;

// Whole song in bot play, one frame at a time until a second past its last
// note. A sanitized build (the CI's smoke pass) plays its first 20 s only.
void BM_PlayHardestChartInBotPlay(benchmark::State& state) {
  if (!packPresent(state)) return;
  const PackChart hardest = hardestChart();
#if defined(__SANITIZE_ADDRESS__)
  const double endMs = std::min(hardest.lastNoteMs + 1000, 20000.0);
#else
  const double endMs = hardest.lastNoteMs + 1000;
#endif
  PlayWorld world(false);
  world.setting("botplay", rt::Dynamic(true));
  auto song = Song::loadFromJson(hardest.chart, hardest.folder);
  std::vector<double> frameCpuUs;
  uint64_t allocationsAfterFirstSecond = 0;
  size_t framesAfterFirstSecond = 0;
  size_t framesAllocating = 0;
  int32_t misses = 0;
  for (auto _ : state) {
    world.start(song);
    frameCpuUs.clear();
    allocationsAfterFirstSecond = 0;
    framesAfterFirstSecond = framesAllocating = 0;
    frameCpuUs.reserve(static_cast<size_t>(endMs / kStepMs) + 1024);
    while (world.playing() && Conductor::songPosition < endMs) {
      const bool counted = Conductor::songPosition > 1000;
      bench::AllocationScope scope;
      const double begin = threadCpuMicroseconds();
      world.frame();
      frameCpuUs.push_back(threadCpuMicroseconds() - begin);
      if (counted) {
        allocationsAfterFirstSecond += scope.allocations();
        ++framesAfterFirstSecond;
        if (scope.allocations() > 0) ++framesAllocating;
      }
    }
    misses = PlayState::misses;
  }
  state.SetLabel(hardest.folder + "/" + hardest.chart);
  state.counters["chartNotes"] = static_cast<double>(hardest.notes);
  state.counters["frames"] = static_cast<double>(frameCpuUs.size());
  state.counters["medianFrameUs"] = percentile(frameCpuUs, 0.5);
  state.counters["p99FrameUs"] = percentile(frameCpuUs, 0.99);
  state.counters["allocsPerFrameAfter1s"] =
      framesAfterFirstSecond ? static_cast<double>(allocationsAfterFirstSecond) / framesAfterFirstSecond : 0;
  state.counters["framesAllocatingAfter1s"] = static_cast<double>(framesAllocating);
  state.counters["misses"] = misses;
}
BENCHMARK(BM_PlayHardestChartInBotPlay)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

namespace {

using bench::hardestChartOn;
using bench::kPackStages;

double processCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double wallMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Bot play on one of the pack's stages (argument 0), drawn by the GL renderer
// into a 1280 x 720 window with its fill-rate shortcuts on or off (argument
// 1): pixels drawn with blending, without, and cleared, per frame of play
// (the count-in left out), and "screens" = blended / (1280 x 720). The
// counts follow from the geometry alone, so they do not depend on the
// machine. Frame times (render and glFinish, wall and process CPU, which
// takes in the software rasteriser's threads) are rough figures. A sanitized
// build leaves the driver's draws out and plays 4 s instead of 20 s.
void BM_PlayFillOnPackStage(benchmark::State& state) {
  if (!packPresent(state)) return;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  const std::string stageName = kPackStages[state.range(0)];
  const bool shortcuts = state.range(1) != 0;
  const PackChart chart = hardestChartOn(stageName);
  if (chart.chart.empty()) {
    state.SkipWithError("no chart of the pack plays on this stage");
    return;
  }
  constexpr int kWidth = 1280, kHeight = 720;
#if defined(__SANITIZE_ADDRESS__)
  constexpr double kPlayedMs = 4000;
#else
  constexpr double kPlayedMs = 20000;
#endif
  rt::Ref<host::Application> app;
  std::unique_ptr<display::GLRenderer> rendererOwner;
  {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(kWidth, kHeight);
    rendererOwner = std::make_unique<display::GLRenderer>();
  }
  display::GLRenderer& renderer = *rendererOwner;
  renderer.countPixels(true);
  renderer.setOpaqueShortcuts(shortcuts);
  display::PixelCounts total;
  double drawCalls = 0;
  std::vector<double> frameMs, frameCpuMs;
  {
    PlayWorld world(false);
    world.setting("botplay", rt::Dynamic(true));
    auto container = rt::make<display::Sprite>();
    brindlekit::BkG::cameras->container = container;
    auto stage = rt::make<display::Stage>(kWidth, kHeight);
    stage->addChild(container);
    auto song = Song::loadFromJson(chart.chart, chart.folder);
    auto render = [&] {
      std::optional<bench::GLCallScope> skipDraws;
      if (bench::kSanitizedGL) skipDraws.emplace(bench::GLCallScope::Draws::Skipped);
      bench::SystemAllocations systemAllocations;  // the driver's own, on its first frames
      renderer.render(*stage, kWidth, kHeight, 0x000000);
      glFinish();
    };
    for (auto _ : state) {
      world.start(song);
      total = display::PixelCounts();
      drawCalls = 0;
      frameMs.clear();
      frameCpuMs.clear();
      while (world.playing() && Conductor::songPosition < kPlayedMs) {
        world.frame();
        const double wallStart = wallMilliseconds(), cpuStart = processCpuMilliseconds();
        render();
        if (world.play().startingSong) continue;  // the count-in
        frameMs.push_back(wallMilliseconds() - wallStart);
        frameCpuMs.push_back(processCpuMilliseconds() - cpuStart);
        const display::PixelCounts& counts = renderer.pixelCounts();
        total.blended += counts.blended;
        total.unblended += counts.unblended;
        total.cleared += counts.cleared;
        drawCalls += renderer.drawCalls();
      }
    }
    brindlekit::BkG::cameras->container = nullptr;
  }
  const double frames = std::max<double>(1, static_cast<double>(frameMs.size()));
  state.SetLabel(stageName + (shortcuts ? " shortcuts on: " : " shortcuts off: ") + chart.folder + "/" + chart.chart);
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["blended_px_per_frame"] = total.blended / frames;
  state.counters["unblended_px_per_frame"] = total.unblended / frames;
  state.counters["cleared_px_per_frame"] = total.cleared / frames;
  state.counters["screens"] = total.blended / frames / (kWidth * kHeight);
  state.counters["draw_calls_per_frame"] = drawCalls / frames;
  state.counters["medianFrameMs"] = percentile(frameMs, 0.5);
  state.counters["p99FrameMs"] = percentile(frameMs, 0.99);
  state.counters["medianFrameCpuMs"] = percentile(frameCpuMs, 0.5);
  bench::SystemAllocations systemAllocations;
  rendererOwner.reset();
  app = nullptr;
}
BENCHMARK(BM_PlayFillOnPackStage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"stage", "shortcuts"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
