// Texture atlases and sprite animation:
//  - reading a 2,000-frame Sparrow XML atlas into a new (uncached) collection, and the
//    description parse on its own;
//  - building animations for 100 frame-name prefixes of that atlas (each walks the
//    whole frame list and sorts its matches by number);
//  - 1,000 animated sprites stepped once: ns per sprite per step, and the heap
//    allocations of a step (there must be none); once through the controllers alone,
//    once through real sprites, whose frame setter does the sprite's own bookkeeping.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/atlas/BkAtlasFrames.h"
#include "brindlekit/graphics/atlas/BkSparrowReader.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"

namespace {

// 100 prefixes of 20 frames make the 2,000 frames in the benchmarks' names. The grid in
// sparrowAtlas is laid out for this many: more cells would run past the 2,048-pixel bitmap that
// Registry makes.
constexpr int kPrefixes = 100;
constexpr int kFramesPerPrefix = 20;

// The word after the number keeps prefixes apart: "character1 sing" does not begin "character10
// sing0000", whereas a bare "character1" would.
std::string prefixName(int prefix) { return "character" + std::to_string(prefix) + " sing"; }

// 100 prefixes of 20 trimmed frames each, listed with their numbers shuffled so that
// building by prefix has real sorting to do.
std::string sparrowAtlas() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"big.png\">\n";
  for (int p = 0; p < kPrefixes; ++p) {
    for (int f = 0; f < kFramesPerPrefix; ++f) {
      // 7 and 20 share no factor, so each number from 0 to 19 comes up once per prefix, in the
      // order 0, 7, 14, 1, 8, 15, 2 and so on.
      int number = (f * 7) % kFramesPerPrefix;
      char digits[8];
      std::snprintf(digits, sizeof digits, "%04d", number);
      // Cells fill a grid of 40 columns, 50 pixels wide and 40 high. The last one, 1999, is at
      // column 39, row 49, so x = 1950 and y = 1960, and its 48 x 38 pixels end at 1998 both ways.
      int cell = p * kFramesPerPrefix + f;
      // Each 48 x 38 region stands for a 50 x 40 frame with a one-pixel trimmed border, and every
      // fifth cell is marked rotated, so the reader's trimming and rotation paths both get work.
      xml += "  <SubTexture name=\"" + prefixName(p) + digits + "\" x=\"" + std::to_string((cell % 40) * 50) +
             "\" y=\"" + std::to_string((cell / 40) * 40) + "\" width=\"48\" height=\"38\" frameX=\"-1\" frameY=\"-1\"" +
             " frameWidth=\"50\" frameHeight=\"40\"" + (cell % 5 == 0 ? " rotated=\"true\"" : "") + "/>\n";
    }
  }
  return xml + "</TextureAtlas>\n";
}

// What the controller needs of a sprite, over a frame collection.
class CollectionTarget : public brindlekit::IBkAnimationTarget {
 public:
  explicit CollectionTarget(rt::Ref<brindlekit::BkFramesCollection> frames) : frames_(std::move(frames)) {}
  bool hasAnimationFrames() const override { return frames_ != nullptr; }
  int32_t animationFrameCount() const override { return frames_->get_numFrames(); }
  // The index is not checked and must be within the collection. The returned pointer refers to the
  // frame's own string, or is null for a frame without a name.
  const std::string* animationFrameName(int32_t index) const override {
    const auto& name = frames_->frames[static_cast<size_t>(index)]->name;
    return name ? &*name : nullptr;
  }
  int32_t animationFrameIndexOf(std::string_view name) const override {
    return frames_->getFrameIndex(frames_->getByName(std::string(name)));
  }
  // A negative index means that no frame is shown, after which shownAnimationFrameName returns
  // null.
  void showAnimationFrame(int32_t index) override {
    shown_ = index >= 0 ? frames_->frames[static_cast<size_t>(index)].get() : nullptr;
  }
  const std::string* shownAnimationFrameName() const override { return shown_ && shown_->name ? &*shown_->name : nullptr; }
  void markAnimationDirty() override {}
  double animationAngle() const override { return 0; }
  double animationBakedRotationAngle() const override { return 0; }

 private:
  rt::Ref<brindlekit::BkFramesCollection> frames_;
  // Not owned: it points at a frame of the collection that frames_ holds, so it is good only while
  // the collection keeps that frame.
  brindlekit::BkFrame* shown_ = nullptr;
};

// Sets up the engine's statics and bitmap cache for one benchmark and takes them down at its end.
// Declare it before the other locals: C++ destroys locals in reverse order, so the frames and
// sprites go while the cache still exists.
struct Registry {
  Registry() {
    brindlekit::BkG::initStatics();
    if (!brindlekit::BkG::bitmap) brindlekit::BkG::bitmap = rt::make<brindlekit::BitmapFrontEnd>();
    brindlekit::BkGraphic::defaultPersist = false;
  }
  ~Registry() {
    brindlekit::BkG::shutdown();
    brindlekit::BkG::bitmap = nullptr;
  }
  rt::Ref<brindlekit::BkGraphic> graphic(const std::string& key) {
    return brindlekit::BkG::bitmap->add(rt::make<display::BitmapData>(2048, 2048, true, 0u), false, key);
  }
};

void BM_SparrowParse2000(benchmark::State& state) {
  const std::string xml = sparrowAtlas();
  // The text is built once, outside the loop, so only the parse is timed.
  for (auto _ : state) benchmark::DoNotOptimize(brindlekit::BkSparrowReader::read(xml));
  state.counters["frames"] = static_cast<double>(kPrefixes * kFramesPerPrefix);
}
BENCHMARK(BM_SparrowParse2000)->Unit(benchmark::kMillisecond);

void BM_SparrowAtlas2000Cold(benchmark::State& state) {
  Registry registry;
  const std::string xml = sparrowAtlas();
  auto image = registry.graphic("big");
  for (auto _ : state) {
    // A graphic without collections each time, so every read is a cold one.
    state.PauseTiming();
    image->frameCollections.clear();
    state.ResumeTiming();
    auto frames = brindlekit::BkAtlasFrames::fromSparrow(image, xml);
    benchmark::DoNotOptimize(frames.get());
    state.PauseTiming();
    // Tearing the collection down is kept out of the time, which is meant for the read alone.
    frames->destroy();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(kPrefixes * kFramesPerPrefix);
}
BENCHMARK(BM_SparrowAtlas2000Cold)->Unit(benchmark::kMillisecond);

void BM_AddByPrefix100(benchmark::State& state) {
  Registry registry;
  auto frames = brindlekit::BkAtlasFrames::fromSparrow(registry.graphic("big"), sparrowAtlas());
  CollectionTarget sprite(frames);
  std::vector<std::string> prefixes;
  for (int p = 0; p < kPrefixes; ++p) prefixes.push_back(prefixName(p));
  for (auto _ : state) {
    // A new controller each time, so that the prefixes are added to an empty one. Making and
    // destroying it is part of the measured time.
    auto controller = rt::make<brindlekit::BkAnimationController>(&sprite);
    for (const std::string& prefix : prefixes) controller->addByPrefix(prefix, prefix, 24, false);
    benchmark::DoNotOptimize(controller->getByName(prefixes.back()).get());
    controller->destroy();
  }
  state.counters["prefixes"] = kPrefixes;
}
BENCHMARK(BM_AddByPrefix100)->Unit(benchmark::kMillisecond);

void BM_AnimateSprites(benchmark::State& state) {
  Registry registry;
  auto frames = brindlekit::BkAtlasFrames::fromSparrow(registry.graphic("big"), sparrowAtlas());
  const auto count = static_cast<size_t>(state.range(0));
  // The copies share one frame collection but each has its own shown frame. The vector gets its
  // full size here because the controllers keep pointers to its elements, which growth would move.
  std::vector<CollectionTarget> sprites(count, CollectionTarget(frames));
  std::vector<rt::Ref<brindlekit::BkAnimationController>> controllers;
  int64_t callbacks = 0;
  for (size_t i = 0; i < count; ++i) {
    auto controller = rt::make<brindlekit::BkAnimationController>(&sprites[i]);
    controller->addByPrefix("sing", prefixName(static_cast<int>(i % kPrefixes)), 24, true);
    controller->callback = [&callbacks](const std::string*, int32_t, int32_t) { ++callbacks; };
    // Spreads the sprites over the prefixes and over start values from 0 to 19: sprite 123 plays
    // prefix 23 from 3.
    controller->play("sing", false, false, static_cast<int32_t>(i % kFramesPerPrefix));
    controllers.push_back(controller);
  }
  // Drops whatever calls play made during set-up, so that the counter covers the timed steps only.
  callbacks = 0;
  // At 24 frames a second a frame lasts five of these steps, so 1,000 sprites should average about
  // 200 frame changes a step.
  const double step = 1.0 / 120;
  uint64_t allocations = 0;
  for (auto _ : state) {
    // A scope per step keeps allocations made between steps out of the sum.
    bench::AllocationScope scope;
    for (auto& controller : controllers) controller->update(step);
    allocations += scope.allocations();
  }
  const double steps = static_cast<double>(state.iterations());
  // A rate divides the count by the elapsed time and kInvert turns that over, giving seconds per
  // sprite step: 10,000 steps of 1,000 sprites in 0.5 s are 5e-8, which is 50 ns.
  state.counters["ns_per_sprite_step"] =
      benchmark::Counter(steps * static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  state.counters["frame_changes_per_step"] = static_cast<double>(callbacks) / steps;
  for (auto& controller : controllers) controller->destroy();
}
BENCHMARK(BM_AnimateSprites)->Arg(1000);

}  // namespace

namespace {

void BM_AnimateBkSprites(benchmark::State& state) {
  Registry registry;
  auto frames = brindlekit::BkAtlasFrames::fromSparrow(registry.graphic("big"), sparrowAtlas());
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<rt::Ref<brindlekit::BkSprite>> sprites;
  for (size_t i = 0; i < count; ++i) {
    auto sprite = rt::make<brindlekit::BkSprite>();
    // The frames go in before addByPrefix, which picks the animation's frames from them by name.
    sprite->set_frames(frames);
    sprite->animation->addByPrefix("sing", prefixName(static_cast<int>(i % kPrefixes)), 24, true);
    sprite->animation->play("sing", false, false, static_cast<int32_t>(i % kFramesPerPrefix));
    sprites.push_back(sprite);
  }
  // Warm up once so that every sprite has made its frame copy.
  for (auto& sprite : sprites) sprite->animation->update(1.0);
  const double step = 1.0 / 120;
  uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    for (auto& sprite : sprites) sprite->animation->update(step);
    allocations += scope.allocations();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["ns_per_sprite_step"] =
      benchmark::Counter(steps * static_cast<double>(count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
  // The sprites are destroyed while the shared frames and the registry are still alive.
  for (auto& sprite : sprites) sprite->destroy();
}
BENCHMARK(BM_AnimateBkSprites)->Arg(1000);

}  // namespace
