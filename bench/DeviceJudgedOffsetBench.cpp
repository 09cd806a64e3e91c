// How far from the music as the sound device plays it play judges real X
// key presses. A play of one of the pack's songs runs through the
// application's own frame loop in a real window under the X server
// (DISPLAY, e.g. Xvfb), its music on the audio device (ALSOFT_DRIVERS=null
// gives one that mixes in real time). Nothing is measured on the game's
// clock: a thread of its own reads the device's clock and latency
// (ALC_DEVICE_CLOCK_LATENCY_SOFT) every 0.2 ms and dates the mixes by the
// soonest sighting among the recent ones; the music's position on that
// schedule is the device's heard time less its value when the music's first
// sample was heard (taken from the music's own steps, which come with the
// same mixes). The same thread sends each press through the X server's test
// extension at the moment the note's time is heard (the last 1.5 ms waited
// out awake, so that a late wake-up does not send it late), and lets it go
// 40 ms later.
//
// Counters at each frame rate: the judged offsets (the song time play rated
// a press at, minus its note's time: mean, sd, worst), the song clock's
// distance from the device's music position at the end of each frame
// (p95, mean and worst), and after a forced resync of the voices half-way through, how
// often the voices were started again and how far they then are from the
// music as the device hears both (at the end); before it, how often they
// were restarted and how far they were from the music in the first second.
//
// Each judged offset is also split into its parts: how late the press was
// sent after its note's time was heard (send_late), the song clock against
// the device at the moment it was sent (press_clock_device) and the rest,
// the song time the press was dated at less the clock's time of its sending
// (key_dating). device_dating_bound_ms is how far the reader's own dating
// of the mixes may lie from their true times: a mix happened between the
// last read that did not see it and the one that did.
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
#include "bench/ThreadClock.h"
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

using namespace bench::offgrid;

constexpr double kFirstNoteMs = 900;
constexpr double kCountInKeptMs = 100;
// How long before a press is due the sending thread stops sleeping.
constexpr double kAwakeBeforeMs = 1.5;
// Frames of set-up and count-in before the song must have started.
constexpr int kMostFramesBeforePlay = 240 * 30;

double nowMs() { return bench::steadyNowMs(); }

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
    const double notSeenAt = lastReadAt_;
    lastReadAt_ = seenAt;
    if (heard == lastHeardMs_) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // The first step seen brackets nothing.
    const bool bracketed = !std::isnan(lastHeardMs_);
    lastHeardMs_ = heard;
    earliestLags_[next_ % kRecentSteps] = bracketed ? notSeenAt - heard : seenAt - heard;
    lags_[next_++ % kRecentSteps] = seenAt - heard;
    return true;
  }
  // How much earlier than dated the soonest mix may have been.
  double datingBoundMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (next_ < 2) return std::nan("");
    const long count = static_cast<long>(std::min(next_, kRecentSteps));
    return *std::min_element(lags_.begin(), lags_.begin() + count) -
           *std::min_element(earliestLags_.begin(), earliestLags_.begin() + count);
  }
  // The device's heard time at host time `atMs`.
  double heardAt(double atMs) const { return atMs - lag(); }
  // The host time at which the device hears `heardMs`.
  double hostTimeOf(double heardMs) const { return heardMs + lag(); }
  // The host time less the heard time, of the soonest sighting.
  double lag() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (next_ == 0) return std::nan("");
    const size_t count = std::min(next_, kRecentSteps);
    return *std::min_element(lags_.begin(), lags_.begin() + static_cast<long>(count));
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
  // The same from the read before each sighting, which had not seen the mix.
  std::array<double, kRecentSteps> earliestLags_{};
  double lastReadAt_ = 0;
  size_t next_ = 0;
};

// A press as the reader thread sent it.
struct SentPress {
  double sentAtMs;
  double deviceMusicMs;  // the device's music position at the sending
  double noteMs;
};

// The presses sent, in order; made as big as it gets before the run.
class SentPresses {
 public:
  explicit SentPresses(size_t most) { presses_.reserve(most); }
  void add(const SentPress& press) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (presses_.size() < presses_.capacity()) presses_.push_back(press);
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presses_.size();
  }
  SentPress at(size_t i) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return presses_[i];
  }

 private:
  mutable std::mutex mutex_;
  std::vector<SentPress> presses_;
};

struct Figures {
  std::vector<double> offsets;
  std::vector<double> clockMinusDevice;
  std::vector<double> datingBounds;
  // Per press: the song clock's time of its sending, and its parts.
  std::vector<double> clockAtSend;
  std::vector<double> sendLate;
  std::vector<double> pressClockMinusDevice;
  int vocalRestartsAfter = -1;
  double voxMinusMusicMs = std::nan("");
  // Before the forced resync: restarts, and the voices' furthest distance
  // from the music in the song's first second.
  int vocalRestartsBefore = 0;
  double voxMinusMusicAtStartMs = 0;
  std::vector<double> noteTimes;
  size_t notes = 0;
  int32_t misses = 0;
};

// Each frame: the clock against the device, the music's first sample on the
// device's schedule, the forced resync and the end of the run.
struct FrameWatch : host::ApplicationListener {
  host::Application* app = nullptr;
  DeviceReader* reader = nullptr;
  SentPresses* sent = nullptr;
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
      figures->datingBounds.push_back(reader->datingBoundMs());
    }
    // The song clock's time of each press sent since the last frame (the
    // clock's line carried to the sending, as a press's own time is).
    for (size_t k = figures->clockAtSend.size(); k < sent->size(); ++k) {
      const SentPress press = sent->at(k);
      const double sentOnHost = press.sentAtMs - (nowMs() - Conductor::hostNowMs());
      figures->clockAtSend.push_back(Conductor::songTimeAt(sentOnHost));
      figures->sendLate.push_back(press.deviceMusicMs - press.noteMs);
      figures->pressClockMinusDevice.push_back(figures->clockAtSend.back() - press.deviceMusicMs);
    }
    for (; judged < play.saveNotes.size(); ++judged) figures->offsets.push_back(play.lastJudgedOffset);
    if (!resynced && Conductor::songPosition > kPlayedMs / 2 && play.vocals && play.vocals->channel()) {
      resynced = true;
      play.resyncVocals();
      resyncsBefore = play.vocalResyncs();
    }
    if (!resynced) figures->vocalRestartsBefore = play.vocalResyncs();
    if (!resynced && Conductor::songPosition < 1000) {
      const double apart = play.voicesAheadOfMusicMs();
      if (std::abs(apart) > std::abs(figures->voxMinusMusicAtStartMs)) figures->voxMinusMusicAtStartMs = apart;
    }
    if (resynced) figures->vocalRestartsAfter = play.vocalResyncs() - resyncsBefore;
    if (resynced) figures->voxMinusMusicMs = play.voicesAheadOfMusicMs();
    if (Conductor::songPosition >= kPlayedMs + 300) app->quit(0);
  }
};

// Reads the device every 0.2 ms and sends each key when its note is heard.
void readAndPress(DeviceReader& reader, FrameWatch& watch, const std::vector<double>& noteTimes, SentPresses& sent,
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
      // Aimed at the moment on the device's schedule: slept towards, then
      // waited out awake, so that a late wake-up does not make it late.
      const double dueAt = reader.hostTimeOf(keys[next].atMusicMs + zero);
      if (nowMs() >= dueAt - kAwakeBeforeMs) {
        while (nowMs() < dueAt) {
        }
        const double sendAt = nowMs();
        XTestFakeKeyEvent(display, keys[next].keycode, keys[next].down ? True : False, CurrentTime);
        XFlush(display);
        if (keys[next].down) sent.add({sendAt, reader.heardAt(sendAt) - zero, keys[next].atMusicMs});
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
  figures.noteTimes = noteTimes;
  auto game = bench::addPlayingGame(kWidth, kHeight, rate);
  // The device is opened by the first sound; the reader needs its context.
  host::AudioDevice::instance();
  DeviceReader reader;
  FrameWatch watch;
  watch.app = &app;
  watch.reader = &reader;
  SentPresses sent(noteTimes.size());
  watch.sent = &sent;
  watch.game = game.get();
  watch.figures = &figures;
  app.addListener(&watch);
  std::atomic<bool> stop{false};
  std::thread thread;
  if (reader.usable()) thread = std::thread([&] { readAndPress(reader, watch, noteTimes, sent, stop); });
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
  bench::reportMeanAndWorst(state, "clock_device", figures.clockMinusDevice);
  bench::reportMeanAndWorst(state, "device_dating_bound", figures.datingBounds);
  bench::reportMeanAndWorst(state, "send_late", figures.sendLate);
  bench::reportMeanAndWorst(state, "press_clock_device", figures.pressClockMinusDevice);
  // Pairs each judged press with its sending, in order: only while every
  // press was judged a hit.
  std::vector<double> keyDating;
  if (figures.misses == 0) {
    for (size_t k = 0; k < std::min(figures.offsets.size(), figures.clockAtSend.size()); ++k) {
      // The judged song time less the clock's time of the sending.
      keyDating.push_back(figures.offsets[k] + figures.noteTimes[k] - figures.clockAtSend[k]);
    }
  }
  bench::reportMeanAndWorst(state, "key_dating", keyDating);
  state.counters["vocal_restarts_after"] = figures.vocalRestartsAfter;
  state.counters["vox_minus_music_ms"] = figures.voxMinusMusicMs;
  state.counters["vocal_restarts_before"] = figures.vocalRestartsBefore;
  state.counters["vox_minus_music_start_ms"] = figures.voxMinusMusicAtStartMs;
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
  const bench::PackChart chart = bench::hardestStageChartOrSkip(state);
  if (chart.chart.empty()) return;
  const double rate = static_cast<double>(state.range(0));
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
