// The chart editor's frame with a 64-section chart open (the instrumental and
// voices of the pack's "Test" song): update and draw time per frame and heap
// allocations per frame once warm, while the song plays (the frames that move
// into the next section counted apart), while the user types into the song
// name field (a name of 100 or 4,000 characters: a key costs the same either
// way) and while the user scrubs with S held; and the grid rebuild of a
// section change, with the bytes each rebuild keeps. The game runs off the
// stage, stepped by hand; the pack must sit beside the benchmark binary.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "bench/BenchPack.h"
#include "bench/PlayEngineScope.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "host/Assets.h"
#include "host/LocalStore.h"
#include "runtime/TraceFunction.h"
#include "source/editor/ChartingState.h"
#include "source/play/PlayState.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "source/shell/Paths.h"
#include "source/song/Conductor.h"

namespace {

namespace fs = std::filesystem;
using beatwick::ChartingState;
using beatwick::Conductor;
using beatwick::PlayState;

constexpr double kStepMs = 1000.0 / 120;
// 16 steps of 150 ms.
constexpr double kSectionMs = 2400;
// The instrumental lasts about 27 sections; playing stays before its end.
constexpr int32_t kLastSectionPlayed = 24;
constexpr uint64_t kFramesPerSection = 32;

// 64 sections of 16 steps at 100 beats per minute, four notes in each on both sides.
rt::Ref<beatwick::Song> chartOf64Sections() {
  std::vector<beatwick::Section> sections(64);
  for (size_t i = 0; i < sections.size(); ++i) {
    const double start = static_cast<double>(i) * 2400;
    for (int n = 0; n < 4; ++n) {
      sections[i].sectionNotes.push_back(beatwick::SectionNote{start + n * 600, (n * 3) % 8, n == 2 ? 300.0 : 0, {}, std::nullopt});
    }
  }
  auto song = rt::make<beatwick::Song>("Test", std::move(sections), 100);
  song->speed = 1;
  return song;
}

class EditorWorld {
 public:
  EditorWorld() {
    beatwick::VestoEngineData::initSave();
    beatwick::PlayerSettings::reset();
    beatwick::PlayerSettings::init();
    game_ = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    game_->_state = rt::make<brindlekit::BkState>();
    PlayState::SONG = chartOf64Sections();
    game_->_requestedState = editor_ = rt::make<ChartingState>();
    frame();
  }
  ~EditorWorld() {
    if (game_->_state) game_->_state->destroy();
    if (brindlekit::BkG::cameras) brindlekit::BkG::cameras->reset();
    editor_ = nullptr;
    game_ = nullptr;
    // The engine itself is taken down by engine_, the member made first.
  }
  EditorWorld(const EditorWorld&) = delete;
  EditorWorld& operator=(const EditorWorld&) = delete;

  void frame() {
    game_->_elapsedMS = kStepMs;
    game_->ticks += 8;
    game_->step();
    game_->draw();
  }
  ChartingState& editor() { return *editor_; }
  void putJustPastSection(int32_t section) {
    const double time = section * kSectionMs + 1;
    brindlekit::BkG::sound->music->set_time(time);
    editor_->vocals->set_time(time);
    // Back to an earlier section: shown first, as a seek by the user would.
    if (section <= editor_->curSection) editor_->changeSection(section, false);
  }
  bool playing() const { return brindlekit::BkG::sound->music && brindlekit::BkG::sound->music->get_playing(); }

 private:
  bench::PlayEngineScope engine_{"beatwick-editor-bench", true};
  rt::Ref<brindlekit::BkGame> game_;
  rt::Ref<ChartingState> editor_;
};

// Allocations of frames within a section and of frames that move into the next, apart.
struct SectionFrameCounts {
  uint64_t allocationsWithinSection = 0;
  uint64_t framesWithinSection = 0;
  uint64_t allocationsAtSectionChange = 0;
  uint64_t sectionChanges = 0;

  void frame(EditorWorld& world) {
    const int32_t section = world.editor().curSection;
    bench::AllocationScope scope;
    world.frame();
    if (world.editor().curSection != section) {
      allocationsAtSectionChange += scope.allocations();
      ++sectionChanges;
    } else {
      allocationsWithinSection += scope.allocations();
      ++framesWithinSection;
    }
  }
  void report(benchmark::State& state) const {
    state.counters["allocsPerFrame"] =
        framesWithinSection ? static_cast<double>(allocationsWithinSection) / framesWithinSection : 0;
    state.counters["sectionChanges"] = static_cast<double>(sectionChanges);
    state.counters["allocsPerSectionChange"] =
        sectionChanges ? static_cast<double>(allocationsAtSectionChange) / sectionChanges : 0;
  }
};

bool packMissing(benchmark::State& state) {
  if (fs::exists(bench::packFolder() + "/manifest/songs.json")) return false;
  state.SkipWithError("the pack is not built beside the benchmark");
  return true;
}

void BM_ChartEditorFramePlaying64Sections(benchmark::State& state) {
  if (packMissing(state)) return;
  EditorWorld world;
  brindlekit::BkG::sound->music->play();
  world.editor().vocals->play();
  // Warm: texts at their longest (every section and time shown once), draw
  // lists and pools at their size.
  for (int32_t section = 1; section <= kLastSectionPlayed; ++section) {
    world.putJustPastSection(section);
    for (int i = 0; i < 30; ++i) world.frame();
  }
  world.putJustPastSection(0);
  for (int i = 0; i < 600; ++i) world.frame();
  if (!world.playing()) {
    state.SkipWithError("the song stopped during warm-up");
    return;
  }
  SectionFrameCounts counts;
  uint64_t frames = 0;
  for (auto _ : state) {
    if (!world.playing()) {
      // The song reached its end (the editor shows section 0 and waits): played again.
      state.PauseTiming();
      brindlekit::BkG::sound->music->play();
      world.editor().vocals->play();
      world.frame();
      state.ResumeTiming();
    }
    if (++frames % kFramesPerSection == 0) {
      // The music clock runs on the wall clock, which a frame of microseconds
      // hardly moves: the song is put just past the next section's start, as
      // playing on would bring it, so the next frame moves into that section.
      state.PauseTiming();
      world.putJustPastSection(world.editor().curSection + 1 < kLastSectionPlayed ? world.editor().curSection + 1 : 0);
      state.ResumeTiming();
    }
    counts.frame(world);
  }
  state.counters["sections"] = static_cast<double>(world.editor()._song->notes.size());
  counts.report(state);
}
BENCHMARK(BM_ChartEditorFramePlaying64Sections)->Unit(benchmark::kMicrosecond);

// One key a frame into the focused song name field, a letter then Backspace,
// so the name keeps its length. The letter is A, which outside a field moves
// to the section before: the frame also shows that the editor leaves it alone.
void BM_ChartEditorFrameTypingIntoField(benchmark::State& state) {
  if (packMissing(state)) return;
  EditorWorld world;
  ChartingState& editor = world.editor();
  brindlekit::BkInputText& name = *editor.typingShit;
  name.set_text(std::string(static_cast<size_t>(state.range(0)), 'n'));
  name.set_hasFocus(true);
  const int32_t section = editor.curSection;
  auto key = [&](int i) {
    const bool letter = i % 2 == 0;
    const int32_t code = letter ? brindlekit::BkKey::A : brindlekit::BkKey::BACKSPACE;
    brindlekit::BkG::keys->getKey(code)->press();
    name.onKeyDown(static_cast<uint32_t>(code), letter ? 'a' : 8);
    world.frame();
    brindlekit::BkG::keys->getKey(code)->release();
  };
  for (int i = 0; i < 200; ++i) key(i);
  uint64_t allocations = 0;
  uint64_t frames = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    key(static_cast<int>(frames));
    allocations += scope.allocations();
    ++frames;
  }
  if (editor.curSection != section || !name.hasFocus) state.SkipWithError("the typing reached the editor");
  state.counters["nameLength"] = static_cast<double>(name.get_length());
  state.counters["allocsPerFrame"] = frames ? static_cast<double>(allocations) / frames : 0;
}
BENCHMARK(BM_ChartEditorFrameTypingIntoField)->Arg(100)->Arg(4000)->Unit(benchmark::kMicrosecond);

// S held: the song moves 700 ms a second later, paused; the strum line and the
// section follow it (the frames that reach the next section counted apart).
void BM_ChartEditorFrameScrubbing(benchmark::State& state) {
  if (packMissing(state)) return;
  EditorWorld world;
  ChartingState& editor = world.editor();
  brindlekit::BkG::keys->getKey(brindlekit::BkKey::S)->press();
  // Warm: the song put near the last section measured, which the editor
  // catches up with a section a frame, so every section and text has been shown.
  brindlekit::BkG::sound->music->set_time(59 * kSectionMs);
  for (int i = 0; i < 1000 && editor.curSection < 59; ++i) world.frame();
  editor.changeSection(0);
  for (int i = 0; i < 300; ++i) world.frame();
  SectionFrameCounts counts;
  for (auto _ : state) {
    // Back to the start before the chart's end, where new sections would be appended.
    if (editor.curSection >= 60) {
      state.PauseTiming();
      editor.changeSection(0);
      world.frame();
      state.ResumeTiming();
    }
    counts.frame(world);
  }
  brindlekit::BkG::keys->getKey(brindlekit::BkKey::S)->release();
  counts.report(state);
}
BENCHMARK(BM_ChartEditorFrameScrubbing)->Unit(benchmark::kMicrosecond);

// Moving between sections of different lengths, so every move builds a new
// grid: time per rebuild, and the heap bytes still held after all of them,
// per rebuild (a rebuild that let go of the grid it replaced keeps nothing).
void BM_ChartEditorGridRebuild(benchmark::State& state) {
  if (packMissing(state)) return;
  EditorWorld world;
  ChartingState& editor = world.editor();
  for (size_t i = 0; i < editor._song->notes.size(); ++i) editor._song->notes[i].lengthInSteps = i % 2 ? 20 : 16;
  for (int i = 0; i < 4; ++i) editor.changeSection(i % 2);
  const size_t heldBefore = mallinfo2().uordblks;
  uint64_t rebuilds = 0;
  for (auto _ : state) {
    editor.changeSection(static_cast<int32_t>(rebuilds % 2 ? 0 : 1));
    ++rebuilds;
  }
  const size_t heldAfter = mallinfo2().uordblks;
  state.counters["bytesKeptPerRebuild"] =
      rebuilds ? (static_cast<double>(heldAfter) - static_cast<double>(heldBefore)) / rebuilds : 0;
}
BENCHMARK(BM_ChartEditorGridRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
