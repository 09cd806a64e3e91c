// Tile maps: 2,000 objects moving over a 200 x 200 map and collided with it
// through the registry's quad tree each step (time and allocations per
// step), and a path found across a 200 x 200 serpentine maze.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "brindlekit/tile/BkTile.h"

namespace {

using namespace brindlekit;

// Both maps are kSide tiles of kTile pixels a side, so 200 * 16 = 3200 pixels square.
constexpr int kTile = 16;
constexpr int kSide = 200;

// A concrete map for measuring: square tiles, one tile object per number
// (numbers from 1 up are solid), and a per-tile overlap test over the tiles
// under the object only.
class BenchMap : public BkBaseTilemap {
 public:
  void cacheGraphics(int32_t, int32_t, const BkGraphicAsset&) override {}
  // The position in _tileObjects is the tile number, which is how overlapsWithCallback looks a
  // tile up. Two entries are enough because scatteredWalls and serpentine write only 0 and 1; a
  // map with higher numbers needs more entries here.
  void initTileObjects() override {
    _tileObjects.clear();
    for (int n = 0; n < 2; ++n) {
      auto tile = rt::make<BkTile>(0, 0, kTile, kTile);
      tile->set_allowCollisions(n >= 1 ? ANY : NONE);
      tile->set_immovable(true);
      _tileObjects.push_back(tile);
    }
  }
  void computeDimensions() override {
    set_width(widthInTiles * kTile);
    set_height(heightInTiles * kTile);
  }
  void updateMap() override {}
  void updateTile(int32_t) override {}
  void setDirty(bool) override {}
  int32_t getTileIndexByCoords(const rt::Ref<BkPoint>& p) override {
    // The floor matters for points just outside the map: an offset of -5 pixels gives -0.31, which
    // floors to column -1 and is rejected, where a plain cast would cut it to column 0.
    const int column = static_cast<int>(std::floor((p->x() - x) / kTile));
    const int row = static_cast<int>(std::floor((p->y() - y) / kTile));
    if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
    return row * widthInTiles + column;
  }
  rt::Ref<BkPoint> getTileCoordsByIndex(int32_t index, bool) override {
    // Gives the tile's centre. The row comes from an integer division, made before the half is
    // added: index 201 on a 200-wide map is column 1, row 1, so its centre lies 24 pixels in on
    // both axes.
    return BkPoint::get(x + (index % widthInTiles + 0.5) * kTile, y + (index / widthInTiles + 0.5) * kTile);
  }
  bool overlapsWithCallback(BkObject* object, const PairCallback& callback, bool flip,
                            const rt::Ref<BkPoint>& position) override {
    const double mapX = position ? position->x() : x;
    const double mapY = position ? position->y() : y;
    // The range is clamped to the map, so getTile sees valid cells only. An object at x 30, 10
    // wide, on a map at 0 covers columns 1 to 2; one at x 3300 gives left 206 and right 199, and
    // the loops do not run.
    const int left = std::max(0, static_cast<int>(std::floor((object->x - mapX) / kTile)));
    const int top = std::max(0, static_cast<int>(std::floor((object->y - mapY) / kTile)));
    const int right = std::min(widthInTiles - 1, static_cast<int>((object->x + object->get_width() - mapX) / kTile));
    const int bottom = std::min(heightInTiles - 1, static_cast<int>((object->y + object->get_height() - mapY) / kTile));
    bool any = false;
    for (int row = top; row <= bottom; ++row) {
      for (int column = left; column <= right; ++column) {
        BkObject* tile = _tileObjects[getTile(column, row)].get();
        if (tile->allowCollisions <= 0) continue;
        if (!callback) return true;
        // One tile object stands for all cells of its number, so it must be moved to this cell
        // before the callback reads it. Setting last to the same place keeps the jump from the
        // previous cell from looking like movement.
        tile->setPosition(mapX + column * kTile, mapY + row * kTile);
        tile->last->set(tile->x, tile->y);
        // The callback stands left of the || so that it runs for each solid tile under the object,
        // even after one has already returned true.
        any = (flip ? callback(object, tile) : callback(tile, object)) || any;
      }
    }
    return any;
  }
};

std::vector<int32_t> scatteredWalls() {
  // The fixed seed gives the same walls on every run, about 15% of the 40,000 tiles.
  std::mt19937 random(5);
  std::bernoulli_distribution wall(0.15);
  std::vector<int32_t> numbers(kSide * kSide);
  for (int32_t& n : numbers) n = wall(random) ? 1 : 0;
  return numbers;
}

void BM_TileMapCollideStep(benchmark::State& state) {
  BkG::initStatics();
  BkG::worldBounds->set(0, 0, kSide * kTile, kSide * kTile);
  auto map = rt::make<BenchMap>();
  map->loadMapFromArray(scatteredWalls(), kSide, kSide, BkGraphicAsset{});
  auto movers = rt::make<BkGroup>();
  std::mt19937 random(9);
  // Movers start inside the map: the furthest reaches 3168 + 10 = 3178 of 3200 pixels. The walls
  // are not consulted, so some may start overlapping one.
  std::uniform_real_distribution<double> at(16, kSide * kTile - 32), speed(-150, 150);
  for (int i = 0; i < 2000; ++i) {
    auto mover = rt::make<BkObject>(at(random), at(random), 10, 10);
    mover->velocity->set(speed(random), speed(random));
    movers->add(mover);
  }
  // Movement comes first, then collision against the new positions. At the starting speeds a mover
  // covers at most 150 / 60 = 2.5 pixels per axis in a step, well under a tile.
  auto step = [&] {
    movers->update(1.0 / 60);
    BkG::collide(movers.get(), map.get());
  };
  // These steps run outside the measurement, so allocations made only by the first steps are not
  // counted.
  for (int i = 0; i < 10; ++i) step();
  uint64_t allocations = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    step();
    allocations += scope.allocations();
    ++steps;
  }
  state.counters["allocations_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
  movers->destroy();
  map->destroy();
  BkG::shutdown();
}
BENCHMARK(BM_TileMapCollideStep)->Unit(benchmark::kMillisecond);

// Walls on every other column, open at the bottom and the top in turn.
std::vector<int32_t> serpentine() {
  std::vector<int32_t> numbers(kSide * kSide, 0);
  for (int column = 1; column < kSide - 1; column += 2) {
    // Column 1 gives 0 and opens at row 199, column 3 gives 1 and opens at row 0, so a route must
    // run the height of the map between walls. The last wall is column 197, which leaves the
    // goal's column 199 open.
    const int gap = (column / 2) % 2 == 0 ? kSide - 1 : 0;
    for (int row = 0; row < kSide; ++row) {
      if (row != gap) numbers[row * kSide + column] = 1;
    }
  }
  return numbers;
}

void BM_TileMapPathAcrossMaze(benchmark::State& state) {
  BkG::initStatics();
  auto map = rt::make<BenchMap>();
  map->loadMapFromArray(serpentine(), kSide, kSide, BkGraphicAsset{});
  size_t points = 0;
  int failures = 0;
  for (auto _ : state) {
    // From the centre of the first tile, (8, 8), to the centre of the last, (3192, 3192).
    auto path = map->findPath(BkPoint::weak(kTile / 2, kTile / 2),
                              BkPoint::weak(kSide * kTile - kTile / 2, kSide * kTile - kTile / 2));
    points = path ? path->size() : 0;
    // Failed searches are counted and reported, so a quick time from a search that found nothing
    // can be told apart from a real one.
    if (!path) ++failures;
    benchmark::DoNotOptimize(points);
  }
  state.counters["route_points"] = static_cast<double>(points);
  state.counters["routes_not_found"] = failures;
  map->destroy();
  BkG::shutdown();
}
BENCHMARK(BM_TileMapPathAcrossMaze)->Unit(benchmark::kMillisecond);

}  // namespace
