// How far from the music as the sound device plays it play judges real X
// key presses. A play of one of the pack's songs runs through the
// application's own frame loop in a real window under the X server
// (DISPLAY, e.g. Xvfb), its music on the audio device (ALSOFT_DRIVERS=null
// gives one that mixes in real time). Nothing is measured on the game's
// clock: a thread of its own reads the device's clock and latency
// (ALC_DEVICE_CLOCK_LATENCY_SOFT) every 0.2 ms and dates the mixes by the
// soonest sighting among the recent ones; the music's position on that schedule is the device's heard
// time less its value when the music's first sample was heard (taken from
// the music's own steps, which come with the same mixes). The same thread
// sends each press through the X server's test extension at the moment the
// note's time is heard, and lets it go 40 ms later.
//
// Counters at each frame rate: the judged offsets (the song time play rated
// a press at, minus its note's time: mean, sd, worst), the song clock's
// distance from the device's music position at the end of each frame
// (p95), and after a forced resync of the voices half-way through, how
// often the voices were started again and how far they then are from the
// music as the device hears both (at the end).
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/OffGridPlay.h"
#include "bench/OffsetCounters.h"
#include "bench/PackCharts.h"
#include "bench/PlayEngineScope.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "display/media/SoundChannel.h"
#include "host/Application.h"
#include "host/ApplicationListener.h"
#include "host/AudioDevice.h"
#include "host/Window.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"
// Last: the X headers' macros (Bool, None, Status) would rename the above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace devicejudged {

using beatwick::Conductor;
using beatwick::PlayState;

constexpr int kWidth = 1280, kHeight = 720;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPlayedMs = 3000;
#else
constexpr double kPlayedMs = 16000;
#endif
constexpr double kFirstNoteMs = 900;
constexpr double kNoteSpacingMs = 347.3;  // no multiple of a frame at any rate
constexpr double kHeldMs = 40;
constexpr double kCountInKeptMs = 100;
// Frames of set-up and count-in before the song must have started.
constexpr int kMostFramesBeforePlay = 240 * 30;

double nowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The device's heard time on its own schedule. Each mix is seen by the
// reader at its first poll after it (up to a poll late, and later when the
// reader wakes late on a busy machine); the mixes come on a regular
// schedule, so the soonest sighting among the recent ones dates them all.
class DeviceReader {
 public:
  static constexpr size_t kRecentSteps = 64;  // about 1.5 s of mixes

  DeviceReader() {
    device_ = alcGetContextsDevice(alcGetCurrentContext());
    if (device_ && alcIsExtensionPresent(device_, "ALC_SOFT_device_clock")) {
      query_ = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
    }
  }
  bool usable() const { return query_ != nullptr; }
  // Reads once; true when a new step was seen.
  bool read() {
    ALCint64SOFT values[2] = {0, 0};
    query_(device_, ALC_DEVICE_CLOCK_LATENCY_SOFT, 2, values);
    const double seenAt = nowMs();
    const double heard = (static_cast<double>(values[0]) - static_cast<double>(values[1])) / 1e6;
    if (heard == lastHeardMs_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    lastHeardMs_ = heard;
    lags_[next_++ % kRecentSteps] = seenAt - heard;
    return true;
  }
  // The device's heard time at host time `atMs`.
  double heardAt(double atMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (next_ == 0) return std::nan("");
    const size_t count = std::min(next_, kRecentSteps);
    const double lag = *std::min_element(lags_.begin(), lags_.begin() + static_cast<long>(count));
    return atMs - lag;
  }
  double lastStepMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastHeardMs_;
  }

 private:
  ALCdevice* device_ = nullptr;
  LPALCGETINTEGER64VSOFT query_ = nullptr;
  mutable std::mutex mutex_;
  double lastHeardMs_ = std::nan("");
  std::array<double, kRecentSteps> lags_{};
  size_t next_ = 0;
};

struct Figures {
  std::vector<double> offsets;
  std::vector<double> clockMinusDevice;
  int vocalRestartsAfter = -1;
  double voxMinusMusicMs = std::nan("");
  size_t notes = 0;
  int32_t misses = 0;
};

// Each frame: the clock against the device, the music's first sample on the
// device's schedule, the forced resync and the end of the run.
struct FrameWatch : host::ApplicationListener {
  host::Application* app = nullptr;
  DeviceReader* reader = nullptr;
  brindlekit::BkGame* game = nullptr;
  Figures* figures = nullptr;
  std::atomic<double> musicZeroMs{std::nan("")};
  std::vector<double> zeroSamples;
  std::atomic<size_t> zeroCount{0};
  int resyncsBefore = 0;
  bool resynced = false;
  bool started = false;
  int framesBeforePlay = 0;
  size_t judged = 0;

  bool playing() const { return PlayState::instance && game->_state.get() == PlayState::instance; }

  void onUpdate(int) override {
    if (playing() && PlayState::instance->startingSong && PlayState::instance->startedCountdown &&
        Conductor::songPosition < -kCountInKeptMs) {
      Conductor::songPosition = -kCountInKeptMs;
    }
    if (!playing() || PlayState::instance->startingSong) {
      if (started || ++framesBeforePlay > kMostFramesBeforePlay) app->quit(0);
    }
  }
  void onRender() override {
    if (!playing() || PlayState::instance->startingSong) return;
    started = true;
    PlayState& play = *PlayState::instance;
    const auto& music = brindlekit::BkG::sound->music;
    if (!music || !music->channel()) return;
    const double at = nowMs();
    // Both steps come from one mix: their difference is where the music's
    // first sample lies on the device's heard time.
    const double step = reader->lastStepMs();
    const double musicStep = music->channel()->devicePosition();
    if (zeroSamples.size() < 400 && !std::isnan(step) && !std::isnan(musicStep) && step == reader->lastStepMs()) {
      zeroSamples.push_back(step - musicStep);
      std::vector<double> sorted = zeroSamples;
      std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
      musicZeroMs = sorted[sorted.size() / 2];
      zeroCount = zeroSamples.size();
    }
    if (!std::isnan(musicZeroMs.load())) {
      const double deviceMusic = reader->heardAt(at) - musicZeroMs.load();
      // The song clock at the same moment, on the application's clock.
      figures->clockMinusDevice.push_back(Conductor::songTimeAt(Conductor::hostNowMs()) - deviceMusic);
    }
    for (; judged < play.saveNotes.size(); ++judged) figures->offsets.push_back(play.lastJudgedOffset);
    if (!resynced && Conductor::songPosition > kPlayedMs / 2 && play.vocals && play.vocals->channel()) {
      resynced = true;
      play.resyncVocals();
      resyncsBefore = play.vocalResyncs();
    }
    if (resynced) figures->vocalRestartsAfter = play.vocalResyncs() - resyncsBefore;
    if (resynced) figures->voxMinusMusicMs = play.voicesAheadOfMusicMs();
    if (Conductor::songPosition >= kPlayedMs + 300) app->quit(0);
  }
};

// Reads the device every 0.2 ms and sends each key when its note is heard.
void readAndPress(DeviceReader& reader, FrameWatch& watch, const std::vector<double>& noteTimes,
                  std::atomic<bool>& stop) {
  Display* display = XOpenDisplay(nullptr);
  const KeySym lanes[] = {XK_Left, XK_Down, XK_Up, XK_Right};
  struct Key {
    double atMusicMs;
    unsigned keycode;
    bool down;
  };
  std::vector<Key> keys;
  for (size_t k = 0; k < noteTimes.size(); ++k) {
    const unsigned keycode = display ? XKeysymToKeycode(display, lanes[k % 4]) : 0;
    keys.push_back({noteTimes[k], keycode, true});
    keys.push_back({noteTimes[k] + kHeldMs, keycode, false});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.atMusicMs < b.atMusicMs; });
  size_t next = 0;
  while (!stop) {
    reader.read();
    const double zero = watch.musicZeroMs.load();
    if (display && next < keys.size() && !std::isnan(zero) && watch.zeroCount.load() >= 30) {
      if (reader.heardAt(nowMs()) - zero >= keys[next].atMusicMs) {
        XTestFakeKeyEvent(display, keys[next].keycode, keys[next].down ? True : False, CurrentTime);
        XFlush(display);
        ++next;
        continue;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (display) XCloseDisplay(display);
}

Figures play(host::Application& app, double rate, const bench::PackChart& packChart) {
  bench::PlayEngineScope engine("beatwick-device-judged-bench", true);
  Figures figures;
  std::vector<double> noteTimes;
  PlayState::SONG = bench::offGridChart(packChart, kFirstNoteMs, kNoteSpacingMs, kPlayedMs, noteTimes);
  figures.notes = noteTimes.size();
  auto game = bench::addPlayingGame(kWidth, kHeight, rate);
  // The device is opened by the first sound; the reader needs its context.
  host::AudioDevice::instance();
  DeviceReader reader;
  FrameWatch watch;
  watch.app = &app;
  watch.reader = &reader;
  watch.game = game.get();
  watch.figures = &figures;
  app.addListener(&watch);
  std::atomic<bool> stop{false};
  std::thread thread;
  if (reader.usable()) thread = std::thread([&] { readAndPress(reader, watch, noteTimes, stop); });
  app.exec();
  stop = true;
  if (thread.joinable()) thread.join();
  app.removeListener(&watch);
  figures.misses = PlayState::misses;
  if (game->_state) game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(game);
  return figures;
}

void report(benchmark::State& state, const Figures& figures) {
  bench::reportOffsets(state, figures.offsets);
  bench::reportStray(state, "clock_device_p95_ms", figures.clockMinusDevice);
  double clockSum = 0;
  for (double d : figures.clockMinusDevice) clockSum += d;
  state.counters["clock_device_mean_ms"] = clockSum / static_cast<double>(std::max<size_t>(1, figures.clockMinusDevice.size()));
  state.counters["vocal_restarts_after"] = figures.vocalRestartsAfter;
  state.counters["vox_minus_music_ms"] = figures.voxMinusMusicMs;
  state.counters["notes"] = static_cast<double>(figures.notes);
  state.counters["misses"] = figures.misses;
}

// The GL window, whatever draws it, at the stage's corner.
host::WindowAttributes glWindowAttributes() {
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  attributes.x = 0;
  attributes.y = 0;
  attributes.context.type = host::Window::kOpenGL;
  return attributes;
}

void BM_JudgedOffsetOfXKeysOnTheDevice(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("needs an X display (DISPLAY), e.g. Xvfb");
    return;
  }
  if (!std::filesystem::exists(bench::packFolder() + "/manifest/default.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return;
  }
  const double rate = static_cast<double>(state.range(0));
  const bench::PackChart chart = bench::hardestChartOn("stage");
  if (chart.chart.empty()) {
    state.SkipWithError("the pack has no chart");
    return;
  }
  // The window system, the GL driver and the device layer allocate for the
  // process's lifetime all through a real window's run (in libraries that are
  // unloaded before the leak checker looks, so no suppression can name them):
  // the leak checker looks away for the whole run, which the other benchmarks
  // of play cover.
  bench::SystemAllocations systemAllocations;
  auto app = rt::make<host::Application>(host::ApplicationOptions{});
  app->createWindow(glWindowAttributes());
  app->setFrameRate(rate);
  // Keys go where the pointer is on a display without a window manager.
  if (Display* display = XOpenDisplay(nullptr)) {
    XTestFakeMotionEvent(display, -1, kWidth / 2, kHeight / 2, CurrentTime);
    XCloseDisplay(display);
  }
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  auto stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, rate));
  Figures figures;
  for (auto _ : state) figures = play(*app, rate, chart);
  stageHost.reset();
  if (!hadRoot) display::Lib::current = nullptr;
  app = nullptr;
  if (figures.clockMinusDevice.empty()) {
    state.SkipWithError("the song did not start or the device has no clock");
    return;
  }
  state.SetLabel(chart.folder + "/" + chart.chart);
  report(state, figures);
}
#if defined(__SANITIZE_ADDRESS__)
BENCHMARK(BM_JudgedOffsetOfXKeysOnTheDevice)->Arg(60)
#else
BENCHMARK(BM_JudgedOffsetOfXKeysOnTheDevice)->Arg(60)->Arg(144)->Arg(240)
#endif
    ->ArgName("fps")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace devicejudged
