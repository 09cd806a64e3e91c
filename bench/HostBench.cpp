// Music position against the wall clock on the audio output.
//
// Plays a streamed Ogg track for 20 s, reading the position once per 120 Hz
// frame as the game does, and reports |position - elapsed| per frame. A fixed
// offset between the two (the output latency, and where in its mixing period
// the device was when playback began) is absorbed by the play session's first
// resync and is not error; so, like that resync, the measurement lines the
// wall clock up with the position once, half a second after sound is first
// heard, and from then on the position must keep time with the wall clock.
// The play session resyncs when the two differ by 20 ms; p99 must stay under
// 5 ms. The offset taken up at the line-up is reported as `lineup_offset_ms`.
// Run with ALSOFT_DRIVERS=null when there is no sound device.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SmokePass.h"
#include "host/Application.h"
#include "host/AudioBuffer.h"
#include "host/AudioDevice.h"
#include "host/AudioSource.h"
#include "tests/host/OggFixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t index = static_cast<size_t>(std::ceil(p * values.size())) - 1;
  return values[std::min(index, values.size() - 1)];
}

void BM_MusicPositionAgainstWallClock(benchmark::State& state) {
  const double playSeconds = static_cast<double>(state.range(0));
  if (!host::AudioDevice::instance().isAvailable()) {
    state.SkipWithError("no audio device (set ALSOFT_DRIVERS=null)");
    return;
  }
  auto track = host::AudioBuffer::fromOgg(hosttest::makeOggTone(playSeconds + 2), "bench-track", true);
  const auto framePeriod = std::chrono::microseconds(8333);

  for (auto _ : state) {
    auto source = rt::make<host::AudioSource>(track);
    std::vector<double> errors;
    errors.reserve(static_cast<size_t>(playSeconds * 130));
    uint64_t frameAllocations = 0;
    int frames = 0;

    source->play(0, 0);
    auto start = Clock::now();
    Clock::time_point heardAt, alignedAt;
    double heardPosition = -1;
    double alignedPosition = -1;
    auto nextFrame = start;
    while (Clock::now() - start < std::chrono::duration<double>(playSeconds)) {
      std::this_thread::sleep_until(nextFrame);
      nextFrame += framePeriod;
      bench::AllocationScope scope;
      host::AudioDevice::instance().update();
      double position = source->positionMs();
      auto now = Clock::now();
      frameAllocations += scope.allocations();
      ++frames;
      if (heardPosition < 0) {
        if (position > 0) {
          heardAt = now;
          heardPosition = position;
        }
        continue;
      }
      if (alignedPosition < 0) {
        if (now - heardAt < std::chrono::milliseconds(500)) continue;
        alignedAt = now;
        alignedPosition = position;
      }
      double elapsed = alignedPosition + std::chrono::duration<double, std::milli>(now - alignedAt).count();
      errors.push_back(std::abs(position - elapsed));
    }
    source->stop();

    state.counters["p50_ms"] = percentile(errors, 0.50);
    state.counters["p99_ms"] = percentile(errors, 0.99);
    state.counters["max_ms"] = percentile(errors, 1.0);
    state.counters["frames"] = frames;
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(frameAllocations) / frames : 0;
    state.counters["start_latency_ms"] =
        heardPosition < 0 ? -1 : std::chrono::duration<double, std::milli>(heardAt - start).count() - heardPosition;
    state.counters["lineup_offset_ms"] =
        alignedPosition < 0 ? 0
                            : std::chrono::duration<double, std::milli>(alignedAt - start).count() - alignedPosition;
  }
}

// Played in real time: the smoke pass plays two seconds of it.
BENCHMARK(BM_MusicPositionAgainstWallClock)
    ->Arg(bench::smokeOr<int64_t>(2, 20))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One frame of the event loop driven by hand: event pump, queued results,
// update and render to a few listeners, with a streamed track playing. The
// frame path must not allocate.
struct CountingListener : host::ApplicationListener {
  int updates = 0;
  int renders = 0;
  void onUpdate(int) override { ++updates; }
  void onRender() override { ++renders; }
};

void BM_HeadlessFrame(benchmark::State& state) {
  host::ApplicationOptions options;
  options.headless = true;
  options.manualClock = true;
  auto app = rt::make<host::Application>(options);
  std::vector<CountingListener> listeners(4);
  for (CountingListener& l : listeners) app->addListener(&l);
  rt::Ref<host::AudioSource> music;
  if (host::AudioDevice::instance().isAvailable()) {
    music = rt::make<host::AudioSource>(host::AudioBuffer::fromOgg(hosttest::makeOggTone(5), "frame-track", true));
    music->play(0, 1000);
  }
  app->advanceFrame(8);  // first frame sets up lazily created state

  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    app->advanceFrame(1000.0 / 120);
    if (music) benchmark::DoNotOptimize(music->positionMs());
    allocations += scope.allocations();
  }
  if (music) music->stop();
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / state.iterations();
  state.counters["renders"] = listeners[0].renders;
}

BENCHMARK(BM_HeadlessFrame);

}  // namespace
