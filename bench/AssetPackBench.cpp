// The asset pack: how long the generator takes to build it (whole, and each
// kind alone) on every core into an empty folder, and how long the game takes
// from nothing to its first drawn frame with the pack: the eleven manifests
// read, the title screen's atlases and menu music decoded, sprites drawn by a
// camera and rendered on GL (needs a display; skipped without one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "bench/GLBenchWindow.h"
#include "bench/SmokePass.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "display/Stage.h"
#include "display/gl/GLRenderer.h"
#include "host/Application.h"
#include "host/AssetManifest.h"
#include "host/Assets.h"
#include "host/AudioBuffer.h"
#include "host/Image.h"
#include "host/Window.h"
#include "tools/assetpack/Inventory.h"
#include "tools/assetpack/JobRunner.h"
#include "tools/assetpack/PackOutput.h"

namespace {

namespace fs = std::filesystem;

// Builds the jobs of the given kinds (all when empty) into a fresh folder.
void packBuild(benchmark::State& state, std::vector<assetpack::PackKind> kinds) {
  const std::vector<assetpack::PackJob> jobs = assetpack::allJobs();
  std::vector<const assetpack::PackJob*> chosen;
  for (const auto& job : jobs) {
    if (kinds.empty() || std::find(kinds.begin(), kinds.end(), job.kind) != kinds.end()) chosen.push_back(&job);
  }
  // The smoke pass builds the first job of the inventory (its small
  // pictures and data come before the videos): a whole pack is more than a
  // minute of a sanitized build's time.
  constexpr size_t kSmokeJobs = 1;
  // Erased rather than resized: GCC 12 sees a grow path in resize and warns.
  if (bench::smokePass() && chosen.size() > kSmokeJobs) chosen.erase(chosen.begin() + kSmokeJobs, chosen.end());
  std::stable_sort(chosen.begin(), chosen.end(), [](const auto* a, const auto* b) { return a->cost > b->cost; });
  const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const fs::path folder = fs::temp_directory_path() / ("assetpack-bench-" + std::to_string(::getpid()));
  int files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    state.ResumeTiming();
    assetpack::PackOutput out(folder.string());
    assetpack::runJobs(chosen, out, threads);
    files = out.written();
  }
  fs::remove_all(folder);
  state.counters["files"] = files;
  state.counters["threads"] = threads;
}

void BM_PackBuildWhole(benchmark::State& state) { packBuild(state, {}); }
void BM_PackBuildImages(benchmark::State& state) { packBuild(state, {assetpack::PackKind::Images}); }
void BM_PackBuildAudio(benchmark::State& state) { packBuild(state, {assetpack::PackKind::Audio}); }
void BM_PackBuildCharts(benchmark::State& state) { packBuild(state, {assetpack::PackKind::Charts}); }
void BM_PackBuildDataAndManifests(benchmark::State& state) {
  packBuild(state, {assetpack::PackKind::Data, assetpack::PackKind::Manifests});
}
BENCHMARK(BM_PackBuildWhole)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackBuildImages)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackBuildAudio)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackBuildCharts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackBuildDataAndManifests)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

std::string packFolder() {
  const char* build = std::getenv("BEATWICK_BUILD_DIR");
  if (build) return std::string(build) + "/bin";
  // The benchmark binary sits beside the pack.
  return fs::canonical("/proc/self/exe").parent_path().string();
}

rt::Ref<display::BitmapData> toBitmap(const host::Image& image) {
  auto bitmap = rt::make<display::BitmapData>(image.width(), image.height(), true, 0u);
  uint32_t* pixels = bitmap->mutablePixels();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels[y * image.width() + x] = image.argbAt(x, y);
  }
  bitmap->markDirty();
  return bitmap;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display server (DISPLAY is not set)");
    return;
  }
  const std::string root = packFolder();
  if (!fs::exists(root + "/manifest/default.json")) {
    state.SkipWithError("the pack is not built beside the benchmark");
    return;
  }
  bench::SystemAllocations systemAllocations;  // the window system's and driver's own
  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = 1280;
  attributes.height = 720;
  attributes.hidden = true;
  attributes.context.hardware = false;
  attributes.context.type = host::Window::kOpenGL;  // GL even where its renderer is a rasteriser
  app->createWindow(attributes);
  display::GLRenderer renderer;
  const char* libraries[] = {"default", "songs", "shared", "wobbet", "week1", "week2",
                             "week3",   "week4", "week5",  "week6",  "pello"};
  const char* titleAtlases[][2] = {{"assets/images/logoBumpin", "logo bumpin"},
                                   {"assets/images/pelloDanceTitle", "pelloDanceTitle"},
                                   {"assets/images/titleEnter", "Press Enter to Begin"},
                                   {"assets/images/alphabet", "A bold"}};
  for (auto _ : state) {
    app->window()->makeCurrent();
    host::Assets::reset();
    for (const char* id : libraries) {
      auto manifest = host::AssetManifest::loadFromFile(root + "/manifest/" + id + ".json");
      host::Assets::registerLibrary(id, host::AssetLibrary::fromManifest(manifest));
    }
    brindlekit::BkG::initStatics();
    if (!brindlekit::BkG::bitmap) brindlekit::BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    brindlekit::BkG::width = 1280;
    brindlekit::BkG::height = 720;
    brindlekit::BkG::renderTile = true;
    brindlekit::BkG::renderBlit = false;
    auto container = rt::make<display::Sprite>();
    brindlekit::BkG::cameras->container = container;
    brindlekit::BkG::cameras->reset(rt::make<brindlekit::BkCamera>(0, 0, 1280, 720, 1));
    auto music = host::Assets::getAudioBuffer("assets/music/plunkyMenu.ogg");
    benchmark::DoNotOptimize(music);
    std::vector<rt::Ref<brindlekit::BkSprite>> sprites;
    std::vector<rt::Ref<brindlekit::BkGraphic>> graphics;
    for (const auto& [base, prefix] : titleAtlases) {
      auto graphic = brindlekit::BkGraphic::fromBitmapData(
          toBitmap(*host::Assets::getImage(std::string(base) + ".png")), false, std::string(base), false);
      auto frames = brindlekit::BkAtlasFrames::fromSparrow(graphic, host::Assets::getText(std::string(base) + ".xml"));
      auto sprite = rt::make<brindlekit::BkSprite>(100.0 * sprites.size(), 50.0 * sprites.size());
      sprite->set_frames(frames);
      sprite->animation->addByPrefix("idle", prefix, 24, true);
      sprite->animation->play("idle");
      sprites.push_back(sprite);
      graphics.push_back(graphic);
    }
    brindlekit::BkG::cameras->update(0);
    brindlekit::BkG::cameras->lock();
    for (auto& sprite : sprites) sprite->draw();
    brindlekit::BkG::cameras->render();
    brindlekit::BkG::cameras->unlock();
    auto stage = rt::make<display::Stage>(1280, 720);
    stage->addChild(container);
    renderer.render(*stage, 1280, 720, 0);
    benchmark::DoNotOptimize(renderer.readPixels(1, 1));
    stage->removeChild(container);

    for (auto& sprite : sprites) sprite->destroy();
    for (auto& graphic : graphics) graphic->destroy();
    brindlekit::BkG::cameras->container = nullptr;
    brindlekit::BkG::cameras->reset();
    brindlekit::BkG::bitmap->reset();
    brindlekit::BkG::shutdown();
    brindlekit::BkG::bitmap = nullptr;
    host::Assets::reset();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
