// The per-frame cost of a modchart: a script whose "update" hook moves all
// eight receptors and fifty notes every frame, called the way the play calls
// it (three globals set, the hook, five globals read back). Once warm, the
// bridge and the functions must not allocate on the game's side (Lua's own
// allocator is not operator new and is not counted).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "host/AssetLibrary.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "source/modchart/ModchartPlay.h"
#include "source/modchart/ModchartState.h"

namespace {

using brindlekit::BkSprite;
using beatwick::ModchartPlay;
using beatwick::ModchartState;

// The script's loops over receptors run from 0 to 7 as written, so this count has to change
// together with them. For notes the script asks getRenderedNotes() instead of naming a number.
constexpr int kReceptors = 8;
constexpr int kNotes = 50;

// start() must run before update(), because update() indexes defaults[i], which only start()
// fills. Receptors swing around those saved positions, so their offsets stay within 32 across and
// 16 down and do not add up from frame to frame. Notes work from the Y read back each frame, less
// 1.
constexpr const char* kScript = R"(
local defaults = {}
function start(song)
  for i = 0, 7 do
    defaults[i] = {_G["defaultStrum" .. i .. "X"], _G["defaultStrum" .. i .. "Y"]}
  end
end
function update(elapsed)
  local t = songPos / 1000
  for i = 0, 7 do
    setActorX(defaults[i][1] + 32 * math.sin(t + i), i)
    setActorY(defaults[i][2] + 16 * math.cos(t * 2 + i), i)
  end
  for n = 0, getRenderedNotes() - 1 do
    setRenderedNotePos(getRenderedNoteCalcX(n) + 8 * math.sin(t * 3 + n), getRenderedNoteY(n) - 1, n)
  end
  cameraAngle = math.sin(t) * 2
end
)";

// Just enough of a play for the script: sprites for receptors and notes.
class BenchPlay : public ModchartPlay {
 public:
  BenchPlay() {
    // Receptors stand 112 apart from x 50, so the last one (i = 7) is at 834. Notes all start at x
    // 0, which the notes_moved counter relies on.
    for (int i = 0; i < kReceptors; ++i) receptors.push_back(rt::make<BkSprite>(50 + 112 * i, 50));
    for (int i = 0; i < kNotes; ++i) notes.push_back(rt::make<BkSprite>(0, 100 + 20 * i));
  }
  rt::Dynamic self() override { return rt::Dynamic(); }
  std::string songName() override { return "Wobbet"; }
  std::string songFolder() override { return "wobbet"; }
  double chartSpeed() override { return 1; }
  int32_t storyDifficulty() override { return 1; }
  int32_t storyWeek() override { return 0; }
  brindlekit::BkCamera* camHUD() override { return hud.get(); }
  double health() override { return 1; }
  void setHealth(double) override {}
  BkSprite* strumLine() override { return nullptr; }
  int32_t receptorCount() override { return kReceptors; }
  // An index outside the range gives null, not a read past the vector. The pointer is borrowed:
  // the play's vector keeps the sprite alive.
  BkSprite* receptor(int32_t i) override { return i >= 0 && i < kReceptors ? receptors[i].get() : nullptr; }
  int32_t playerReceptorCount() override { return 4; }
  // The player's receptors are the second four: 0 maps to receptor 4 and 3 to receptor 7, while 4
  // reaches index 8 and gets null.
  BkSprite* playerReceptor(int32_t i) override { return receptor(i + 4); }
  int32_t noteCount() override { return kNotes; }
  BkSprite* note(int32_t i) override { return i >= 0 && i < kNotes ? notes[i].get() : nullptr; }
  NoteFacts noteFacts(BkSprite& note) override { return {0, (&note - notes[0].get()) % 2 == 0, 1, false, &note}; }
  void markModifiedByLua(BkSprite&) override {}
  rt::Ref<BkSprite> character(Role) override { return nullptr; }
  rt::Ref<BkSprite> makeCharacter(Role, double, double, const std::string&) override { return nullptr; }
  void setCharacter(Role, const rt::Ref<BkSprite>&) override {}
  BkSprite* icon(Role) override { return nullptr; }
  void showFailure(const std::string&, const std::string&) override {}
  void addObject(const rt::Ref<brindlekit::BkBasic>&) override {}
  void removeObject(const rt::Ref<brindlekit::BkBasic>&) override {}

  rt::Ref<brindlekit::BkCamera> hud = rt::make<brindlekit::BkCamera>(0, 0, 1280, 720, 1);
  std::vector<rt::Ref<BkSprite>> receptors;
  std::vector<rt::Ref<BkSprite>> notes;
};

// The play's per-frame exchange with the script.
void frame(ModchartState& bridge, ModchartPlay& play, double songPosition) {
  // Song time goes in as milliseconds, which the script divides by 1000. All three globals are set
  // before the hook so that it sees this frame's values.
  bridge.setVar("songPos", songPosition);
  bridge.setVar("hudZoom", play.camHUD()->zoom);
  bridge.setVar("cameraZoom", brindlekit::BkG::camera->zoom);
  bridge.executeState("update", {rt::Dynamic(1.0 / 120)});
  // Read after the hook, which has just written sin(t) * 2, so the angle stays between -2 and 2.
  brindlekit::BkG::camera->set_angle(bridge.getVar("cameraAngle", "float").toFloat());
  play.camHUD()->set_angle(bridge.getVar("camHudAngle", "float").toFloat());
  // Nothing here uses these three flags; DoNotOptimize keeps the reads as part of the measured
  // exchange.
  benchmark::DoNotOptimize(bridge.getVar("showOnlyStrums", "bool"));
  benchmark::DoNotOptimize(bridge.getVar("strumLine1Visible", "bool"));
  benchmark::DoNotOptimize(bridge.getVar("strumLine2Visible", "bool"));
}

void BM_ModchartFrame(benchmark::State& state) {
  brindlekit::BkG::initStatics();
  brindlekit::BkG::width = 1280;
  brindlekit::BkG::height = 720;
  brindlekit::BkG::camera = rt::make<brindlekit::BkCamera>(0, 0, 1280, 720, 1);
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "beatwick-modchart-bench";
  std::filesystem::create_directories(root / "assets/data/wobbet");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the script is loaded.
  std::ofstream(root / "assets/data/wobbet/modchart.lua") << kScript;
  auto manifest = rt::make<host::AssetManifest>();
  manifest->name = "default";
  manifest->rootPath = root.string() + "/";
  manifest->assets.push_back({"assets/data/wobbet/modchart.lua", "assets/data/wobbet/modchart.lua",
                              host::AssetType::TEXT, false});
  host::Assets::registerLibrary("default", host::AssetLibrary::fromManifest(manifest));

  {
    // The inner block drops the bridge first and then the play, both before the assets and BkG are
    // torn down below.
    BenchPlay play;
    rt::Ref<ModchartState> bridge = ModchartState::createModchartState(play);
    if (!bridge->isOpen()) state.SkipWithError("the script did not load");
    bridge->executeState("start", {rt::Dynamic("Wobbet")});
    double position = 0;
    // 240 steps of 1000 / 120 ms bring the song to about 2000 ms, and the measured frames carry on
    // from there.
    for (int warm = 0; warm < 240; ++warm) frame(*bridge, play, position += 1000.0 / 120);

    uint64_t allocations = 0;
    for (auto _ : state) {
      // A new scope for each iteration counts the frame alone; the sum is divided by the
      // iterations afterwards.
      bench::AllocationScope scope;
      frame(*bridge, play, position += 1000.0 / 120);
      allocations += scope.allocations();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    // A nonzero x on note 0 shows that the hook moved it, and that one note stands for all fifty.
    state.counters["notes_moved"] = benchmark::Counter(play.notes[0]->x != 0 ? kNotes : 0);
    bridge->die();
  }
  host::Assets::reset();
  std::filesystem::remove_all(root);
  brindlekit::BkG::shutdown();
  brindlekit::BkPoint::get_pool().clear();
  brindlekit::BkRect::get_pool().clear();
}
BENCHMARK(BM_ModchartFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
