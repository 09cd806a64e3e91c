// Memory across songs: the game as a player runs it (its root sprite, free
// play, play in bot play with the songs' audio, the stage drawn by the GL
// renderer into a hidden 1280 x 720 window) plays the free-play list's songs
// one after another: from free play the next song is picked and started, the
// bot plays it, and the song ends after kPlayedMs of song time (through the
// play's own end: the score saved, back to free play). Once free play is up
// again and settled, the process's resident memory (all of it, and the
// anonymous part: what the process made, not the libraries' pages, which
// the system may drop and read again at any time), the heap in use and the
// graphic, sound and glyph caches' counts are read.
//
// Counters: those figures after the first, second and last song (MB), the
// growth from the second song to the last (the first song warms what every
// song shares), the largest growth of anonymous memory one song made after
// the second, and the caches' counts after the second and the last song; the
// whole series goes to the standard error. Frames come in real time at 120 a
// second (the songs' audio sets the clock). Needs a display server; a
// sanitized build plays 3 songs of 1 s each, without the driver's draws.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/GLBenchWindow.h"
#include "bench/GLCallScope.h"
#include "bench/PlayEngineScope.h"
#include "bench/SmokePass.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/BkInput.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/StageHost.h"
#include "display/text/GlyphCache.h"
#include "host/Assets.h"
#include "source/menus/FreeplayState.h"
#include "source/play/PlayScreens.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Main.h"
#include "source/song/Conductor.h"

namespace memoryacrosssongs {

namespace fs = std::filesystem;
using beatwick::Conductor;
using beatwick::FreeplayState;
using beatwick::PlayState;
using SteadyClock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameMs = 1000.0 / 120;
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSongs = 3;
constexpr double kPlayedMs = 1000;
#else
constexpr int kSongs = 20;
constexpr double kPlayedMs = 6000;
#endif
// Frames a screen may take to come up, or a song to start, before the run is given up.
constexpr int kMostFramesToArrive = 120 * 30;
// Frames free play runs before it is measured: its in-transition has ended and
// the score line has rolled.
constexpr int kSettleFrames = 120;

// What is read back in free play after a song.
struct Sample {
  double residentMb = 0;
  double anonymousMb = 0;  // resident memory that is no file's: what the process made
  double heapMb = 0;
  size_t graphics = 0, sounds = 0, glyphs = 0;
};

// A field of /proc/self/status ("RssAnon:", "VmRSS:"), in MB.
double statusMb(const char* field) {
  double kilobytes = 0;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
      if (std::strncmp(line, field, length) == 0) {
        kilobytes = std::atof(line + length);
        break;
      }
    }
    std::fclose(status);
  }
  return kilobytes / 1024.0;
}

double heapInUseMb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

Sample sampleNow() {
  Sample sample;
  sample.residentMb = statusMb("VmRSS:");
  sample.anonymousMb = statusMb("RssAnon:");
  sample.heapMb = heapInUseMb();
  sample.graphics = brindlekit::BkG::bitmap ? brindlekit::BkG::bitmap->size() : 0;
  sample.sounds = host::Assets::cachedSoundCount();
  sample.glyphs = display::GlyphCache::instance().glyphCount();
  return sample;
}

// Runs frames in real time, 120 a second, until `done` holds after one;
// false when it did not within `mostFrames`.
class RealTimeFrames {
 public:
  RealTimeFrames(host::Application& app, bool withDraws) : app_(app), withDraws_(withDraws) {}

  bool runUntil(const std::function<bool()>& done, int mostFrames) {
    for (int frame = 0; frame < mostFrames; ++frame) {
      std::this_thread::sleep_until(due_);
      const auto now = SteadyClock::now();
      std::optional<bench::GLCallScope> driverDraws;
      if (!withDraws_) driverDraws.emplace(bench::GLCallScope::Draws::Skipped);
      app_.advanceFrame(std::chrono::duration<double, std::milli>(now - last_).count());
      driverDraws.reset();
      last_ = now;
      due_ += std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
      if (due_ < now) due_ = now;  // after a stall, count again from now
      if (done()) return true;
    }
    return false;
  }
  void run(int frames) {
    runUntil([] { return false; }, frames);
  }

 private:
  host::Application& app_;
  bool withDraws_;
  SteadyClock::time_point due_ = SteadyClock::now();
  SteadyClock::time_point last_ = due_;
};

// The settings as a player who turned bot play on has them.
void applyPlaySettings(beatwick::Main& root) {
  beatwick::VestoEngineData::initSave();
  Conductor::recalculateTimings();
  beatwick::PlayerSettings::reset();
  beatwick::PlayerSettings::init();
  brindlekit::BkG::save->data->set("botplay", rt::Dynamic(true));
  root.toggleFPS(true);
}

// Plays kSongs songs from free play; the samples after each, or an error.
std::vector<Sample> playSongsFromFreePlay(host::Application& app, bool withDraws, std::string& error) {
  bench::PlayEngineScope engine("beatwick-memory-across-songs-bench-" + std::to_string(getpid()), true);
  beatwick::PlayScreens::freeplayMenu = [] { return rt::make<FreeplayState>(); };
  auto root = rt::make<beatwick::Main>();
  root->initialState = [] { return rt::make<FreeplayState>(); };
  display::Lib::current->addChild(root);
  applyPlaySettings(*root);

  RealTimeFrames frames(app, withDraws);
  const auto state = [&] { return root->game ? root->game->_state.get() : nullptr; };
  const auto freePlay = [&] { return dynamic_cast<FreeplayState*>(state()); };
  const auto playing = [&] { return PlayState::instance && state() == PlayState::instance && !PlayState::instance->startingSong; };

  std::vector<Sample> samples;
  // The smoke pass plays two: enough for the figures after the second song.
  const int songs = bench::smokeOr(2, kSongs);
  for (int song = 0; song < songs && error.empty(); ++song) {
    if (!frames.runUntil([&] { return freePlay() != nullptr; }, kMostFramesToArrive)) {
      error = "free play did not come up";
      break;
    }
    frames.run(kSettleFrames);
    if (song > 0) samples.push_back(sampleNow());
    FreeplayState* menu = freePlay();
    // Each free play starts at the top of its list: the song-th one down is picked from there.
    const auto listed = static_cast<int32_t>(menu->songs.size());
    if (listed > 0 && song % listed > 0) menu->changeSelection(song % listed);
    auto* accept = brindlekit::BkG::keys->getKey(brindlekit::BkKey::ENTER);
    accept->press();
    frames.run(1);
    accept->release();
    if (!frames.runUntil(playing, kMostFramesToArrive)) {
      error = "the song did not start";
      break;
    }
    frames.runUntil([&] { return !playing() || Conductor::songPosition >= kPlayedMs; }, kMostFramesToArrive);
    if (playing()) PlayState::instance->endSong();
  }
  if (error.empty()) {
    if (frames.runUntil([&] { return freePlay() != nullptr; }, kMostFramesToArrive)) {
      frames.run(kSettleFrames);
      samples.push_back(sampleNow());
    } else {
      error = "free play did not come up after the last song";
    }
  }
  if (root->game && root->game->_state) root->game->_state->destroy();
  if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
  display::Lib::current->removeChild(root);
  return samples;
}

void reportSamples(benchmark::State& state, const std::vector<Sample>& samples) {
  const auto counter = [&](const std::string& name, double value) { state.counters[name] = value; };
  const Sample& first = samples.front();
  const Sample& second = samples[std::min<size_t>(1, samples.size() - 1)];
  const Sample& last = samples.back();
  counter("songs", static_cast<double>(samples.size()));
  counter("rss_mb_song1", first.residentMb);
  counter("rss_mb_song2", second.residentMb);
  counter("rss_mb_last", last.residentMb);
  counter("rss_growth_mb_after_song2", last.residentMb - second.residentMb);
  counter("anon_mb_song1", first.anonymousMb);
  counter("anon_mb_song2", second.anonymousMb);
  counter("anon_mb_last", last.anonymousMb);
  counter("anon_growth_mb_after_song2", last.anonymousMb - second.anonymousMb);
  counter("heap_mb_song1", first.heapMb);
  counter("heap_mb_song2", second.heapMb);
  counter("heap_mb_last", last.heapMb);
  counter("heap_growth_mb_after_song2", last.heapMb - second.heapMb);
  double mostPerSong = 0;
  for (size_t i = 2; i < samples.size(); ++i) {
    mostPerSong = std::max(mostPerSong, samples[i].anonymousMb - samples[i - 1].anonymousMb);
  }
  counter("anon_most_growth_mb_per_song", mostPerSong);
  counter("graphics_song2", static_cast<double>(second.graphics));
  counter("graphics_last", static_cast<double>(last.graphics));
  counter("sounds_song2", static_cast<double>(second.sounds));
  counter("sounds_last", static_cast<double>(last.sounds));
  counter("glyphs_song2", static_cast<double>(second.glyphs));
  counter("glyphs_last", static_cast<double>(last.glyphs));
  // The whole series, for a plot: one line per song on the standard error.
  for (size_t i = 0; i < samples.size(); ++i) {
    std::fprintf(stderr,
                 "song %2zu: resident %.1f MB (anonymous %.1f MB), heap %.1f MB, graphics %zu, sounds %zu, glyphs %zu\n",
                 i + 1, samples[i].residentMb, samples[i].anonymousMb, samples[i].heapMb, samples[i].graphics,
                 samples[i].sounds, samples[i].glyphs);
  }
}

void BM_MemoryAcrossSongs(benchmark::State& state) {
  if (!bench::packAndDisplayPresent(state)) return;
  const bool withDraws = !bench::kSanitizedGL;
  rt::Ref<host::Application> app;
  {
    bench::SystemAllocations systemAllocations;
    app = bench::openHiddenGLWindow(kWidth, kHeight);
  }
  const bool hadRoot = static_cast<bool>(display::Lib::current);
  std::unique_ptr<display::StageHost> stageHost;
  {
    bench::SystemAllocations systemAllocations;
    stageHost = std::make_unique<display::StageHost>(*app, rt::make<display::Stage>(kWidth, kHeight, 120));
  }
  std::vector<Sample> samples;
  std::string error;
  for (auto _ : state) samples = playSongsFromFreePlay(*app, withDraws, error);
  {
    bench::SystemAllocations systemAllocations;
    stageHost.reset();
    if (!hadRoot) display::Lib::current = nullptr;
    app = nullptr;
  }
  if (!error.empty() || samples.empty()) {
    state.SkipWithError(error.empty() ? "no song was played" : error.c_str());
    return;
  }
  state.SetLabel(std::to_string(samples.size()) + " songs of " + std::to_string(static_cast<int>(kPlayedMs / 1000)) +
                 " s from free play");
  reportSamples(state, samples);
}
BENCHMARK(BM_MemoryAcrossSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace memoryacrosssongs
