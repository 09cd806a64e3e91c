// The main thread's time per frame while the bot plays a song on one of the
// pack's stages (argument 0), with everything the game runs: the game's root
// sprite (the game object and the frame counter, shown), the play screen with
// its music and voices on the audio device, the stage drawn by the GL
// renderer into a hidden 1280 x 720 window, and the swap. Frames come in real
// time at 120 a second, as the application's loop paces them, so the song's
// clock and its music keep together; each frame is timed from the start of
// the loop's frame (the audio streams are fed first) to the end of its swap.
//
// Counters: the wall time and the main thread's own CPU time
// (CLOCK_THREAD_CPUTIME_ID, which leaves out the software rasteriser's
// threads and the audio mixer) per frame as percentiles, the part of the CPU
// time spent feeding audio, updating, rendering and swapping (for the median
// frame and for the slowest 1 % of frames), the share of frames that
// upload a texture, allocate, hit a note, begin a step or begin a beat (of
// all frames and of the slowest 1 %), and `frames_allocating` the number of
// frames of the whole run that allocate. Only frames of play count (the count-in is
// left out). The song audio plays when an OpenAL device opens (ALSOFT_DRIVERS=
// null gives one that plays to nothing in real time); `audio` says whether
// it did. Needs a display server; a sanitized build plays 4 s instead of 30,
// always without the driver's draws. BM_FixedWorkAtFrameRate paces a fixed,
// allocation-free piece of work the same way: its p99/p50 is the spread the
// machine itself gives a frame.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/GLCallScope.h"
#include "bench/PackCharts.h"
#include "bench/Percentile.h"
#include "bench/PlayEngineScope.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "display/gl/GLHeaders.h"
#include "host/ApplicationListener.h"
#include "host/AudioDevice.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/song/Conductor.h"

namespace frametime {

// Texture uploads, counted in the binary's own entry points (which pass the
// call on to the system GL library, as bench/GLCallScope.cpp does for buffers).
uint64_t textureUploads = 0;

template <class Entry>
Entry systemGL(const char* name) {
  return reinterpret_cast<Entry>(dlsym(RTLD_NEXT, name));
}

}  // namespace frametime

extern "C" void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLenum format, GLenum type, const void* pixels) {
  static const auto system = frametime::systemGL<decltype(&glTexImage2D)>("glTexImage2D");
  ++frametime::textureUploads;
  system(target, level, internalFormat, width, height, border, format, type, pixels);
}

extern "C" void glTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLenum type, const void* pixels) {
  static const auto system = frametime::systemGL<decltype(&glTexSubImage2D)>("glTexSubImage2D");
  ++frametime::textureUploads;
  system(target, level, x, y, width, height, format, type, pixels);
}

namespace frametime {

namespace fs = std::filesystem;
using beatwick::Conductor;
using beatwick::PlayState;
using SteadyClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 120;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPlayedMs = 4000;
#else
constexpr double kPlayedMs = 30000;
#endif
// Frames of set-up and count-in before the song must have started.
constexpr int kMostFramesBeforePlay = 120 * 30;

// A moment of the frame: wall and main-thread CPU time, in microseconds.
struct Mark {
  double wallUs = 0;
  double cpuUs = 0;
};

Mark markNow() {
  timespec wall{}, cpu{};
  clock_gettime(CLOCK_MONOTONIC, &wall);
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return {wall.tv_sec * 1e6 + wall.tv_nsec / 1e3, cpu.tv_sec * 1e6 + cpu.tv_nsec / 1e3};
}

// Marks where a frame stands when the application calls it: one listener
// added before the stage's (its update comes right after the audio streams
// are fed), one after (its update follows the game's frame, its render the
// stage's drawing).
class FrameMarker : public host::ApplicationListener {
 public:
  FrameMarker(Mark* atUpdate, Mark* atRender) : atUpdate_(atUpdate), atRender_(atRender) {}
  void onUpdate(int) override {
    if (atUpdate_) *atUpdate_ = markNow();
  }
  void onRender() override {
    if (atRender_) *atRender_ = markNow();
  }

 private:
  Mark* atUpdate_;
  Mark* atRender_;
};

// One frame of play: CPU time per part, wall and CPU in all, and what
// happened in it.
struct FrameTime {
  double wallUs, cpuUs;
  double audioUs, updateUs, renderUs, swapUs;
  bool uploaded, allocated;
  bool hit;   // the bot hit a note (the score changed)
  bool step;  // a new step began (the rich presence is sent)
  bool beat;  // a new beat began
};

// The settings as play finds them after the menus; the bot plays, the frame
// counter and the notes per second are shown. They go into the save the game
// binds when it starts (the engine's own), as the title screen reads them.
void applyPlaySettings(beatwick::Main& root) {
  beatwick::VestoEngineData::initSave();
  Conductor::recalculateTimings();
  beatwick::PlayerSettings::reset();
  beatwick::PlayerSettings::init();
  for (const char* key : {"botplay", "fps", "npsDisplay"}) brindlekit::BkG::save->data->set(key, rt::Dynamic(true));
  root.toggleFPS(true);
}

// Plays `chart` from its start until kPlayedMs of song time, one frame per
// 1/120 s of real time; returns the frames of play.
std::vector<FrameTime> playInRealTime(host::Application& app, Mark marks[3], const bench::PackChart& chart,
                                      bool withDraws, int32_t& misses) {
  bench::PlayEngineScope engine("beatwick-frame-time-bench", true);
  PlayState::SONG = beatwick::Song::loadFromJson(chart.chart, chart.folder);
  auto root = rt::make<beatwick::Main>();
  root->initialState = [] { return rt::make<PlayState>(); };
  display::Lib::current->addChild(root);
  applyPlaySettings(*root);

  const auto playing = [&] { return PlayState::instance && root->game && root->game->_state.get() == PlayState::instance; };
  std::vector<FrameTime> frames;
  frames.reserve(static_cast<size_t>(kPlayedMs / kFrameMs) + 1024);
  int framesBeforePlay = 0;
  auto due = SteadyClock::now();
  auto last = due;
  while (framesBeforePlay < kMostFramesBeforePlay) {
    std::this_thread::sleep_until(due);
    const auto now = SteadyClock::now();
    const bool counted = playing() && !PlayState::instance->startingSong;
    if (counted && Conductor::songPosition >= kPlayedMs) break;
    if (!counted && !frames.empty()) break;  // the play ended
    const uint64_t uploadsBefore = textureUploads;
    const int32_t scoreBefore = PlayState::instance ? PlayState::instance->songScore : 0;
    const int32_t stepBefore = PlayState::instance ? PlayState::instance->curStep : 0;
    const int32_t beatBefore = PlayState::instance ? PlayState::instance->curBeat : 0;
    bench::AllocationScope allocations;
    std::optional<bench::GLCallScope> driverDraws;
    if (!withDraws) driverDraws.emplace(bench::GLCallScope::Draws::Skipped);
    const Mark start = markNow();
    app.advanceFrame(std::chrono::duration<double, std::milli>(now - last).count());
    const Mark end = markNow();
    driverDraws.reset();
    last = now;
    due += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
    if (due < now) due = now;  // after a stall, count again from now
    if (!counted) {
      ++framesBeforePlay;
      continue;
    }
    frames.push_back({end.wallUs - start.wallUs, end.cpuUs - start.cpuUs, marks[0].cpuUs - start.cpuUs,
                      marks[1].cpuUs - marks[0].cpuUs, marks[2].cpuUs - marks[1].cpuUs, end.cpuUs - marks[2].cpuUs,
                      textureUploads != uploadsBefore, allocations.allocations() > 0,
                      PlayState::instance->songScore != scoreBefore, PlayState::instance->curStep != stepBefore,
                      PlayState::instance->curBeat != beatBefore});
  }
  misses = PlayState::misses;
  if (root->game && root->game->_state) root->game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(root);
  return frames;
}

void reportFrames(benchmark::State& state, const std::vector<FrameTime>& frames) {
  std::vector<double> wall, cpu;
  for (const FrameTime& f : frames) {
    wall.push_back(f.wallUs);
    cpu.push_back(f.cpuUs);
  }
  const auto counter = [&](const char* name, double value) { state.counters[name] = value; };
  for (const auto& [name, values] : {std::pair{"cpu", &cpu}, std::pair{"wall", &wall}}) {
    const double median = bench::percentile(*values, 0.5);
    counter((std::string(name) + "_p50_us").c_str(), median);
    counter((std::string(name) + "_p90_us").c_str(), bench::percentile(*values, 0.9));
    counter((std::string(name) + "_p99_us").c_str(), bench::percentile(*values, 0.99));
    counter((std::string(name) + "_max_us").c_str(), bench::percentile(*values, 1.0));
    counter((std::string(name) + "_p99_per_p50").c_str(), median > 0 ? bench::percentile(*values, 0.99) / median : 0);
  }
  // Where the time goes: in the median frame's neighbourhood and in the
  // slowest 1 % (by CPU time).
  std::vector<FrameTime> byCpu = frames;
  std::sort(byCpu.begin(), byCpu.end(), [](const FrameTime& a, const FrameTime& b) { return a.cpuUs < b.cpuUs; });
  const auto partsOf = [&](const char* prefix, size_t begin, size_t end) {
    double audio = 0, update = 0, render = 0, swap = 0;
    for (size_t i = begin; i < end; ++i) {
      audio += byCpu[i].audioUs;
      update += byCpu[i].updateUs;
      render += byCpu[i].renderUs;
      swap += byCpu[i].swapUs;
    }
    const double n = std::max<double>(1, static_cast<double>(end - begin));
    counter((std::string(prefix) + "_audio_us").c_str(), audio / n);
    counter((std::string(prefix) + "_update_us").c_str(), update / n);
    counter((std::string(prefix) + "_render_us").c_str(), render / n);
    counter((std::string(prefix) + "_swap_us").c_str(), swap / n);
  };
  const size_t n = byCpu.size();
  partsOf("mid", n * 45 / 100, std::max(n * 55 / 100, n * 45 / 100 + 1));
  partsOf("slow1pct", n - std::max<size_t>(1, n / 100), n);
  // How often each event comes in all frames and in the slowest 1 %: an
  // event that is far more common among the slow frames is what makes them.
  const auto shares = [&](const char* prefix, size_t begin, size_t end) {
    size_t uploading = 0, allocating = 0, hitting = 0, stepping = 0, beating = 0;
    for (size_t i = begin; i < end; ++i) {
      uploading += byCpu[i].uploaded;
      allocating += byCpu[i].allocated;
      hitting += byCpu[i].hit;
      stepping += byCpu[i].step;
      beating += byCpu[i].beat;
    }
    const double count = std::max<double>(1, static_cast<double>(end - begin));
    counter((std::string(prefix) + "_uploading").c_str(), uploading / count);
    counter((std::string(prefix) + "_allocating").c_str(), allocating / count);
    counter((std::string(prefix) + "_hitting").c_str(), hitting / count);
    counter((std::string(prefix) + "_stepping").c_str(), stepping / count);
    counter((std::string(prefix) + "_beating").c_str(), beating / count);
  };
  counter("frames", static_cast<double>(n));
  shares("frames", 0, n);
  // Allocating frames are counted, not shared out: one in a run is one too many.
  counter("frames_allocating",
          static_cast<double>(std::count_if(frames.begin(), frames.end(), [](const FrameTime& f) { return f.allocated; })));
  shares("slow1pct", n - std::max<size_t>(1, n / 100), n);
}

void BM_PlayFrameTimeOnPackStage(benchmark::State& state) {
  if (!bench::packAndDisplayPresent(state)) return;
  const std::string stageName = bench::kPackStages[state.range(0)];
  // Sanitized runs (the smoke pass) leave the draws out: their software
  // driver rasterises on this thread, far below the frame rate.
  const bool withDraws = state.range(1) != 0 && !bench::kSanitizedGL;
  const bench::PackChart chart = bench::hardestChartOn(stageName);
  if (chart.chart.empty()) {
    state.SkipWithError("no chart of the pack plays on this stage");
    return;
  }
  rt::Ref<host::Application> app;
  {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(kWidth, kHeight);
  }
  // marks[0]: the audio streams fed; [1]: the game's frame done; [2]: the stage drawn.
  Mark marks[3];
  FrameMarker beforeStage(&marks[0], nullptr);
  app->addListener(&beforeStage);
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  std::unique_ptr<display::StageHost> stageHost;
  {
    bench::SystemAllocations systemAllocations;
    stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, 120));
  }
  FrameMarker afterStage(&marks[1], &marks[2]);
  app->addListener(&afterStage);

  std::vector<FrameTime> frames;
  int32_t misses = 0;
  for (auto _ : state) frames = playInRealTime(*app, marks, chart, withDraws, misses);
  const bool heard = host::AudioDevice::instance().isAvailable();

  app->removeListener(&afterStage);
  app->removeListener(&beforeStage);
  {
    bench::SystemAllocations systemAllocations;
    stageHost.reset();
    if (!hadRoot) display::Lib::current = nullptr;
    app = nullptr;
  }
  if (frames.empty()) {
    state.SkipWithError("the song did not start");
    return;
  }
  state.SetLabel(stageName + (withDraws ? " drawn: " : " draws left out: ") + chart.folder + "/" + chart.chart);
  reportFrames(state, frames);
  state.counters["audio"] = heard ? 1 : 0;
  state.counters["misses"] = misses;
}
BENCHMARK(BM_PlayFrameTimeOnPackStage)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"stage", "draws"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The machine's own spread, for reading the figures above: the same pacing
// (one frame every 1/120 s of real time, the thread asleep in between) with
// a fixed piece of work in each frame that allocates nothing and takes about
// a play frame's median (passes over a 4 MB buffer, as a frame walks its
// sprites, buffers and textures). Its thread-CPU p99/p50 is what the cores
// and the other processes on them add to any frame; a play frame's ratio
// near it has no slow frames of its own.
void BM_FixedWorkAtFrameRate(benchmark::State& state) {
  constexpr size_t kWords = 1u << 20;
  constexpr int kPasses = 3;
  const int frameCount = static_cast<int>(kPlayedMs / kFrameMs);
  std::vector<uint32_t> words(kWords, 1);
  std::vector<double> cpu;
  cpu.reserve(static_cast<size_t>(frameCount));
  uint64_t mixed = 0;
  for (auto _ : state) {
    cpu.clear();
    auto due = SteadyClock::now();
    for (int frame = 0; frame < frameCount; ++frame) {
      std::this_thread::sleep_until(due);
      const Mark start = markNow();
      for (int pass = 0; pass < kPasses; ++pass) {
        for (size_t i = 0; i < kWords; i += 4) {
          mixed += words[i] * 2654435761u;
          words[i] ^= static_cast<uint32_t>(mixed);
        }
      }
      cpu.push_back(markNow().cpuUs - start.cpuUs);
      due += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
    }
  }
  benchmark::DoNotOptimize(mixed);
  const double median = bench::percentile(cpu, 0.5);
  state.counters["cpu_p50_us"] = median;
  state.counters["cpu_p99_us"] = bench::percentile(cpu, 0.99);
  state.counters["cpu_p99_per_p50"] = median > 0 ? bench::percentile(cpu, 0.99) / median : 0;
  state.counters["frames"] = static_cast<double>(cpu.size());
}
BENCHMARK(BM_FixedWorkAtFrameRate)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace frametime
