// How far from a press's own time play judges it. A play session of one of
// the pack's songs runs in real time at the frame rate given as the argument
// (the application's frames and the game's steps both at that rate), its
// music on the audio device (ALSOFT_DRIVERS=null gives one that plays to
// nothing in real time; without any device the music runs silently on the
// application's clock). Its notes are replaced by a chart whose times lie
// off every frame grid; a key press goes into the platform's event queue at
// exactly each note's time on the music's heard position, between frames,
// and is taken off the queue by the application's event loop as a window
// system's would be.
//
// Counters: the judged offset (the song time play rated the press at, minus
// the note's time) as mean, standard deviation and worst (largest
// magnitude), the distance between the song clock and the music's heard
// position read right after each frame of the song (p95 of its magnitude),
// and how far from its note's time on the heard music a press went into the
// queue at worst (the benchmark's own precision).
// The count-in is cut to its last 100 ms. Sanitized builds (the smoke pass)
// play 1 s of song instead of 20, at 60 frames a second only.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchPack.h"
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
#include "host/AudioDevice.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"

namespace judgedoffset {

using beatwick::Conductor;
using beatwick::PlayState;
using SteadyClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
#if defined(__SANITIZE_ADDRESS__)
constexpr double kPlayedMs = 1000;
#else
constexpr double kPlayedMs = 20000;
#endif
// The first note, and the distance between notes: 347.3 ms is no multiple
// of a frame at any of the rates, so the presses fall all over the frames.
constexpr double kFirstNoteMs = 600;
constexpr double kNoteSpacingMs = 347.3;
// What is left of the count-in.
constexpr double kCountInKeptMs = 100;
// A press is let go this long after it went down.
constexpr double kHeldMs = 40;
// Frames of set-up and count-in before the song must have started.
constexpr int kMostFramesBeforePlay = 240 * 30;

const SDL_Keycode kLaneKeys[] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};

// Sleeps until shortly before `moment`, then waits it out awake: a thread
// woken late would press late, which is the machine's offset, not play's.
void waitUntil(SteadyClock::time_point moment) {
  std::this_thread::sleep_until(moment - std::chrono::milliseconds(2));
  while (SteadyClock::now() < moment) {
  }
}

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&event);
}

// The music's heard position now, read from its playback; NaN while none plays.
double heardMusicMs() {
  const auto& music = brindlekit::BkG::sound ? brindlekit::BkG::sound->music : nullptr;
  if (!music || !music->channel()) return std::nan("");
  return music->channel()->position();
}

// The offset of the press play judged last, as play rated it (the notes lie
// far enough apart that a frame judges one at most).
double judgedOffsetOf(const PlayState& play, double) { return play.lastJudgedOffset; }

struct Figures {
  std::vector<double> offsets;
  std::vector<double> clockMinusAudio;
  // How far from its note's time on the heard music a press went in at worst.
  double worstPressLateness = 0;
  int32_t misses = 0;
  size_t notes = 0;
};

// A press or a release waiting for its moment.
struct KeyEvent {
  double noteMs;  // on the music's heard position
  int lane;
  bool down;
};

Figures playInRealTime(host::Application& app, double rate, const bench::PackChart& packChart) {
  bench::PlayEngineScope engine("beatwick-judged-offset-bench", true);
  Figures figures;
  std::vector<double> noteTimes;
  PlayState::SONG = bench::offGridChart(packChart, kFirstNoteMs, kNoteSpacingMs, kPlayedMs, noteTimes);
  figures.notes = noteTimes.size();
  auto game = bench::addPlayingGame(kWidth, kHeight, rate);

  std::vector<KeyEvent> pending;
  for (size_t k = 0; k < noteTimes.size(); ++k) {
    pending.push_back({noteTimes[k], static_cast<int>(k % 4), true});
    pending.push_back({noteTimes[k] + kHeldMs, static_cast<int>(k % 4), false});
  }
  std::sort(pending.begin(), pending.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.noteMs < b.noteMs; });
  size_t nextEvent = 0;
  size_t judged = 0;

  const auto playing = [&] { return PlayState::instance && game->_state.get() == PlayState::instance; };
  const auto msToClock = [](double ms) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(ms));
  };
  const auto frameLength = msToClock(1000.0 / rate);
  int framesBeforePlay = 0;
  bool started = false;
  auto due = SteadyClock::now();
  auto last = due;
  while (framesBeforePlay < kMostFramesBeforePlay) {
    const bool songRuns = playing() && !PlayState::instance->startingSong;
    const double heard = heardMusicMs();
    // The next key event, when it comes before the next frame.
    if (songRuns && nextEvent < pending.size() && !std::isnan(heard)) {
      const auto eventAt = SteadyClock::now() + msToClock(pending[nextEvent].noteMs - heard);
      if (eventAt < due) {
        waitUntil(eventAt);
        if (pending[nextEvent].down) {
          const double lateness = heardMusicMs() - pending[nextEvent].noteMs;
          figures.worstPressLateness = std::max(figures.worstPressLateness, std::abs(lateness));
        }
        pushKey(kLaneKeys[pending[nextEvent].lane], pending[nextEvent].down);
        app.pumpEvents();
        ++nextEvent;
        continue;
      }
    }
    std::this_thread::sleep_until(due);
    const auto now = SteadyClock::now();
    // The count-in's beats measure nothing here: its clock goes on from just
    // before the song's start, as a position written from outside would.
    if (playing() && PlayState::instance->startingSong && PlayState::instance->startedCountdown &&
        Conductor::songPosition < -kCountInKeptMs) {
      Conductor::songPosition = -kCountInKeptMs;
    }
    if (started && !songRuns) break;  // the play ended
    if (songRuns && Conductor::songPosition >= kPlayedMs + 300) break;
    app.advanceFrame(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    due += frameLength;
    if (due < now) due = now;  // after a stall, count again from now
    if (!playing() || PlayState::instance->startingSong) {
      ++framesBeforePlay;
      continue;
    }
    started = true;
    const double audio = heardMusicMs();
    if (!std::isnan(audio)) figures.clockMinusAudio.push_back(Conductor::songPosition - audio);
    const std::vector<double>& hits = PlayState::instance->saveNotes;
    for (; judged < hits.size(); ++judged) {
      figures.offsets.push_back(judgedOffsetOf(*PlayState::instance, hits[judged]));
    }
  }
  figures.misses = PlayState::misses;
  if (game->_state) game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(game);
  return figures;
}

void report(benchmark::State& state, const Figures& figures) {
  bench::reportOffsets(state, figures.offsets);
  bench::reportStray(state, "clock_audio_p95_ms", figures.clockMinusAudio);
  state.counters["press_at_worst_ms"] = figures.worstPressLateness;
  state.counters["notes"] = static_cast<double>(figures.notes);
  state.counters["misses"] = figures.misses;
  state.counters["audio"] = host::AudioDevice::instance().isAvailable() ? 1 : 0;
}

void BM_JudgedOffsetOfExactPresses(benchmark::State& state) {
  const bench::PackChart chart = bench::hardestStageChartOrSkip(state);
  if (chart.chart.empty()) return;
  const double rate = static_cast<double>(state.range(0));
  host::ApplicationOptions options;
  options.headless = true;
  auto app = rt::make<host::Application>(options);
  host::WindowAttributes attributes;
  attributes.width = kWidth;
  attributes.height = kHeight;
  app->createWindow(attributes);
  app->setFrameRate(rate);
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  auto stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, rate));
  Figures figures;
  for (auto _ : state) figures = playInRealTime(*app, rate, chart);
  stageHost.reset();
  if (!hadRoot) display::Lib::current = nullptr;
  app = nullptr;
  if (figures.clockMinusAudio.empty()) {
    state.SkipWithError("the song did not start");
    return;
  }
  state.SetLabel(chart.folder + "/" + chart.chart);
  report(state, figures);
}
#if defined(__SANITIZE_ADDRESS__)
// The smoke pass plays at one rate: each play costs its set-up and a second.
BENCHMARK(BM_JudgedOffsetOfExactPresses)
    ->Arg(60)
#else
BENCHMARK(BM_JudgedOffsetOfExactPresses)
    ->Arg(60)
    ->Arg(144)
    ->Arg(240)
#endif
    ->ArgName("fps")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace judgedoffset
