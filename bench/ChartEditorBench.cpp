// The chart editor's frame with a 64-section chart open and its song playing
// (the instrumental and voices of the pack's "Test" song): update and draw
// time per frame, and heap allocations per frame once warm. Frames that move
// to the next section rebuild the grid and its notes, which the editor does
// once per section by design; they are counted apart. The game runs off the
// stage, stepped by hand; the pack must sit beside the benchmark binary.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "bench/BenchPack.h"
#include "bench/PlayEngineScope.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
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

// 64 sections of 16 steps at 100 beats per minute, four notes in each on both sides.
rt::Ref<beatwick::Song> chartOf64Sections() {
  std::vector<beatwick::Section> sections(64);
  for (size_t i = 0; i < sections.size(); ++i) {
    const double start = static_cast<double>(i) * 2400;
    for (int n = 0; n < 4; ++n) {
      sections[i].sectionNotes.push_back(beatwick::SectionNote{start + n * 600, (n * 3) % 8, n == 2 ? 300.0 : 0, {}});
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
  bool playing() const { return brindlekit::BkG::sound->music && brindlekit::BkG::sound->music->get_playing(); }

 private:
  bench::PlayEngineScope engine_{"beatwick-editor-bench", true};
  rt::Ref<brindlekit::BkGame> game_;
  rt::Ref<ChartingState> editor_;
};

void BM_ChartEditorFramePlaying64Sections(benchmark::State& state) {
  if (!fs::exists(bench::packFolder() + "/manifest/songs.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return;
  }
  EditorWorld world;
  brindlekit::BkG::sound->music->play();
  world.editor().vocals->play();
  // Warm: texts at their longest, draw lists and pools at their size.
  for (int i = 0; i < 600; ++i) world.frame();
  if (!world.playing()) {
    state.SkipWithError("the song stopped during warm-up");
    return;
  }
  uint64_t allocationsWithinSection = 0;
  uint64_t framesWithinSection = 0;
  uint64_t sectionChanges = 0;
  for (auto _ : state) {
    const int32_t section = world.editor().curSection;
    bench::AllocationScope scope;
    world.frame();
    if (world.editor().curSection != section) {
      ++sectionChanges;
    } else {
      allocationsWithinSection += scope.allocations();
      ++framesWithinSection;
    }
  }
  state.counters["sections"] = static_cast<double>(world.editor()._song->notes.size());
  state.counters["allocsPerFrame"] =
      framesWithinSection ? static_cast<double>(allocationsWithinSection) / framesWithinSection : 0;
  state.counters["sectionChanges"] = static_cast<double>(sectionChanges);
}
BENCHMARK(BM_ChartEditorFramePlaying64Sections)->Unit(benchmark::kMicrosecond);

}  // namespace
