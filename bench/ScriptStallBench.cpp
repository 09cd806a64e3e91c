// Modchart scripts that once stalled play, each played as a song's script
// through the real play (game off the stage, stepped and drawn by hand at
// 120 steps a second, the bot playing): the wall time of every step as
// percentiles and at its slowest, and when the script was stopped (the step
// and the play time spent until then). Beside it, what a unit of the
// scripts' work budget costs on this machine for each kind of work the
// budget charges (Lua instructions, pattern search steps, sorted elements,
// bytes made, and instructions while a large heap makes the hook run after
// every one): the budget's figures in milliseconds come from these.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchPack.h"
#include "bench/Percentile.h"
#include "bench/PlayEngineScope.h"
#include "bench/PlayGame.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkLuaLimits.h"
#include "brindlekit/util/BkSave.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "source/modchart/ModchartSandbox.h"
#include "source/modchart/ModchartState.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/song/Conductor.h"
#include "source/song/Song.h"
#include "tests/runtime/FaultCases.h"

namespace {

namespace fs = std::filesystem;
using beatwick::Conductor;
using beatwick::ModchartState;
using beatwick::PlayState;
using beatwick::Song;
using brindlekit::BkLuaLimits;
using SteadyClock = std::chrono::steady_clock;

// Five seconds of play after the song starts.
constexpr int kPlayedSteps = 600;
constexpr const char* kScriptId = "assets/week0/data/wobbet/modchart.lua";

// The last is a modder's everyday script, which must never be stopped
// (its stoppedAtStep stays -1).
const char* const kFaultCases[] = {
    "modchart-pattern-200-calls.lua",
    "modchart-pattern-long-set.lua",
    "modchart-pattern-every-step.lua",
    "modchart-sort-200-calls.lua",
    "modchart-rep-upper-200-calls.lua",
    "modchart-180ms-every-hook.lua",
    "modchart-camera-angle-text-then-tween.lua",
    "modchart-hud-angle-text-then-tween.lua",
    "modchart-wide-table-one-call.lua",
    "modchart-wide-table-global-every-step.lua",
    "modchart-shared-table-one-call.lua",
    "modchart-shared-table-global-every-step.lua",
    "modchart-gsub-callback-every-step.lua",
    "modchart-index-metamethod-every-step.lua",
    "modchart-trim-every-update.lua",
};

// A song of a note every beat for a minute at 120 bpm.
rt::Ref<Song> chart() {
  std::vector<beatwick::Section> sections;
  for (int s = 0; s < 30; ++s) {
    beatwick::Section section;
    section.mustHitSection = s % 2 == 0;
    for (int beat = 0; beat < 4; ++beat) {
      section.sectionNotes.push_back(beatwick::SectionNote{2000.0 * s + 500.0 * beat, beat % 4, 0, {}, {}});
    }
    sections.push_back(section);
  }
  auto song = rt::make<Song>("Wobbet", std::move(sections), 120);
  song->needsVoices = false;
  song->speed = 1;
  return song;
}

// The script in a scratch folder registered as the week's library, where the
// play looks for it; the folder goes with it.
struct ScriptLibrary {
  explicit ScriptLibrary(const std::string& script) : folder(fs::temp_directory_path() / "beatwick-script-stall") {
    fs::create_directories(folder / fs::path(kScriptId).parent_path());
    std::ofstream(folder / kScriptId, std::ios::binary) << script;
    auto manifest = rt::make<host::AssetManifest>();
    manifest->name = "week0";
    manifest->rootPath = folder.string() + "/";
    manifest->assets.push_back({kScriptId, kScriptId, host::AssetType::TEXT, false});
    host::Assets::registerLibrary("week0", host::AssetLibrary::fromManifest(manifest));
  }
  ~ScriptLibrary() { fs::remove_all(folder); }
  ScriptLibrary(const ScriptLibrary&) = delete;
  ScriptLibrary& operator=(const ScriptLibrary&) = delete;
  fs::path folder;
};

// The engine, the pack, the script and a game stepped by hand, with bot play on.
class ScriptPlay {
 public:
  explicit ScriptPlay(const std::string& script)
      : engine_("beatwick-script-stall-bench", false),
        library_(script),
        game_("script-stall-bench", {{"botplay", rt::Dynamic(true)}}) {}

  void start() { game_.start(chart()); }
  void frame() { game_.frame(); }
  bool playing() const { return game_.playing(); }

 private:
  bench::PlayEngineScope engine_;
  ScriptLibrary library_;
  bench::PlayGame game_;
};

double millisecondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

void BM_PlayStepsWithFaultCaseScript(benchmark::State& state) {
  if (!fs::exists(bench::packFolder() + "/manifest/default.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return;
  }
  const std::string name = kFaultCases[state.range(0)];
  std::vector<double> stepMs;
  int stoppedAtStep = -1;
  double playedMsUntilStopped = 0;
  double countInMs = 0;
  bool openAtSongStart = false;
  for (auto _ : state) {
    ScriptPlay play(faulttest::text(name));
    const auto started = SteadyClock::now();
    play.start();
    // The count-in: the script's main chunk and its start hook run here.
    for (int guard = 0; play.playing() && !PlayState::instance->songStarted && guard < 120 * 10; ++guard) play.frame();
    countInMs = millisecondsSince(started);
    openAtSongStart = ModchartState::current() != nullptr;
    stepMs.clear();
    stoppedAtStep = -1;
    playedMsUntilStopped = 0;
    double played = 0;
    for (int step = 0; step < kPlayedSteps && play.playing(); ++step) {
      const auto begin = SteadyClock::now();
      play.frame();
      const double ms = millisecondsSince(begin);
      stepMs.push_back(ms);
      played += ms;
      if (stoppedAtStep < 0 && !ModchartState::current()) {
        stoppedAtStep = step;
        playedMsUntilStopped = played;
      }
    }
  }
  state.SetLabel(name);
  state.counters["steps"] = static_cast<double>(stepMs.size());
  state.counters["countInMs"] = countInMs;
  // 1: the script was running when play began, so its stop was seen.
  state.counters["openAtSongStart"] = openAtSongStart ? 1 : 0;
  state.counters["p50StepMs"] = bench::percentile(stepMs, 0.5);
  state.counters["p99StepMs"] = bench::percentile(stepMs, 0.99);
  state.counters["slowestStepMs"] = bench::percentile(stepMs, 1.0);
  state.counters["stoppedAtStep"] = stoppedAtStep;
  state.counters["playedMsUntilStopped"] = playedMsUntilStopped;
}
BENCHMARK(BM_PlayStepsWithFaultCaseScript)
    ->DenseRange(0, static_cast<int>(std::size(kFaultCases)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What one unit of the budget costs for each kind of work: the code runs in
// the modchart sandbox under the limits, and the time of the call is divided
// by the units it was charged.
void BM_WorkUnitTime(benchmark::State& state) {
  struct Work {
    const char* label;
    const char* setUp;
    const char* code;
  };
  const Work works[] = {
      {"Lua instructions", "", "local x = 0 for i = 1, 1000000 do x = x + i end"},
      {"pattern steps", "s = string.rep('a', 1000)", "s:find('.-b')"},
      {"pattern steps on a set of 101", "s = string.rep('a', 200) p = '[' .. string.rep('%d', 100) .. 'a]-b'",
       "s:find(p)"},
      {"sorted elements", "t = {} for i = 1, 20000 do t[i] = (i * 7919) % 20000 end", "table.sort(t)"},
      {"bytes made (rep)", "", "local s = string.rep('ab', 1e6)"},
      {"bytes made (upper)", "s = string.rep('ab', 1e6)", "local u = s:upper()"},
      {"os.clock calls", "", "for i = 1, 1000 do os.clock() end"},
      // Past 16 MB of heap the hook runs after every instruction.
      {"Lua instructions, 24 MB held", "big = string.rep('a', 24 * 1024 * 1024)",
       "local x = 0 for i = 1, 200000 do x = x + i end"},
      // Each match calls the script back: charged its steps, its bytes and
      // a call's units each.
      {"gsub calling back", "s = string.rep('a', 20000) f = function(c) end", "s:gsub('.', f)"},
      {"trimmed lines", "s = '   Score: 123456 | Combo Breaks: 3 | Accuracy: 97.25 % | Rating: Sick Full Combo ok   '",
       "for i = 1, 200 do s:gsub('^%s*(.-)%s*$', '%1') end"},
  };
  const Work& work = works[state.range(0)];
  BkLuaLimits limits;
  lua_State* L = limits.newState();
  beatwick::ModchartSandbox::open(L);
  luaL_loadstring(L, work.setUp);
  limits.call(L, 0, 0);
  luaL_loadstring(L, (std::string("return function() ") + work.code + " end").c_str());
  limits.call(L, 0, 1);
  const int function = lua_gettop(L);
  double totalMs = 0;
  double totalUnits = 0;
  for (auto _ : state) {
    lua_pushvalue(L, function);
    const auto begin = SteadyClock::now();
    if (limits.call(L, 0, 0) != 0) {
      state.SkipWithError(lua_tostring(L, -1));
      break;
    }
    totalMs += millisecondsSince(begin);
    totalUnits += static_cast<double>(limits.spent());
  }
  lua_close(L);
  state.SetLabel(work.label);
  state.counters["unitsPerCall"] = totalUnits / static_cast<double>(state.iterations());
  state.counters["nsPerUnit"] = totalUnits > 0 ? totalMs * 1e6 / totalUnits : 0;
  state.counters["unitsPerMs"] = totalMs > 0 ? totalUnits / totalMs : 0;
}
BENCHMARK(BM_WorkUnitTime)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

}  // namespace
