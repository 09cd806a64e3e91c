// Path finding over tile maps: step-count floods under the three diagonal
// rules, routes walked back from the end, both clean-ups, and requests that
// have no route.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GridTilemap.h"
#include "brindlekit/ThrownMessage.h"
#include "brindlekit/core/CoreTestSupport.h"

namespace brindlekit::tile_test {
namespace {

using Numbers = std::vector<int32_t>;
using Points = std::vector<std::pair<double, double>>;
using BkTilemapPathTest = test::CoreTest;

constexpr int32_t kNone = static_cast<int32_t>(BkTilePathDiagonals::NO_DIAGONALS);
constexpr int32_t kFree = static_cast<int32_t>(BkTilePathDiagonals::FREE_DIAGONALS);
constexpr int32_t kClear = static_cast<int32_t>(BkTilePathDiagonals::CLEAR_DIAGONALS);

rt::Ref<GridTilemap> mapOf(const Numbers& numbers, int32_t width) {
  auto map = rt::make<GridTilemap>();
  map->loadMapFromArray(numbers, width, static_cast<int32_t>(numbers.size()) / width, BkGraphicAsset{});
  return map;
}

Points coordinates(const std::optional<BkBaseTilemap::Path>& path) {
  Points out;
  if (path) {
    for (const auto& point : *path) out.emplace_back(point->x(), point->y());
  }
  return out;
}

struct RouteCase {
  const char* name;
  Numbers map;
  int32_t width;
  std::pair<double, double> from;
  std::pair<double, double> to;
  bool simplify;
  bool raySimplify;
  int32_t rule;
  Points expected;
};

TEST_F(BkTilemapPathTest, RoutesFromTheWorkedExamples) {
  const Numbers lShape{0, 1, 1, 0, 1, 1, 0, 0, 0};
  const std::vector<RouteCase> cases = {
      {"clear diagonals go round", {0, 1, 0, 0}, 2, {5, 5}, {15, 15}, true, false, kClear,
       {{5, 5}, {5, 15}, {15, 15}}},
      {"free diagonals cut the corner", {0, 1, 0, 0}, 2, {5, 5}, {15, 15}, true, false, kFree, {{5, 5}, {15, 15}}},
      {"any other rule is free", {0, 1, 0, 0}, 2, {5, 5}, {15, 15}, true, false, 7, {{5, 5}, {15, 15}}},
      {"same tile: the end point", {0, 0}, 2, {2, 3}, {7, 8}, true, false, kClear, {{7, 8}}},
      {"straight line keeps its ends", {0, 0, 0, 0, 0}, 5, {1, 5}, {48, 5}, true, false, kNone, {{1, 5}, {48, 5}}},
      {"straight line unsimplified", {0, 0, 0, 0, 0}, 5, {1, 5}, {48, 5}, false, false, kNone,
       {{1, 5}, {15, 5}, {25, 5}, {35, 5}, {48, 5}}},
      {"L keeps its corner", lShape, 3, {5, 5}, {25, 25}, true, false, kNone, {{5, 5}, {5, 25}, {25, 25}}},
      {"L unsimplified", lShape, 3, {5, 5}, {25, 25}, false, false, kNone,
       {{5, 5}, {5, 15}, {5, 25}, {15, 25}, {25, 25}}},
      {"L by rays", lShape, 3, {5, 5}, {25, 25}, false, true, kNone, {{5, 5}, {5, 25}, {25, 25}}},
      {"open field by rays", {0, 0, 0, 0, 0, 0, 0, 0, 0}, 3, {5, 5}, {25, 25}, false, true, kNone,
       {{5, 5}, {25, 25}}},
  };
  for (const RouteCase& c : cases) {
    auto map = mapOf(c.map, c.width);
    const auto path = map->findPath(BkPoint::weak(c.from.first, c.from.second),
                                    BkPoint::weak(c.to.first, c.to.second), c.simplify, c.raySimplify, c.rule);
    ASSERT_TRUE(path.has_value()) << c.name;
    EXPECT_EQ(coordinates(path), c.expected) << c.name;
  }
}

TEST_F(BkTilemapPathTest, ASerpentineMazeIsWalkedEndToEnd) {
  // Walls on columns 1 and 3, open at the bottom and at the top in turn.
  auto maze = mapOf({0, 1, 0, 0, 0,  //
                     0, 1, 0, 1, 0,  //
                     0, 0, 0, 1, 0},
                    5);
  // Asked again and again with temporary points, which go back to their pool.
  for (int again = 0; again < 3; ++again) {
    const auto path = maze->findPath(BkPoint::weak(5, 5), BkPoint::weak(45, 25), true, false, kNone);
    EXPECT_EQ(coordinates(path), (Points{{5, 5}, {5, 25}, {25, 25}, {25, 5}, {45, 5}, {45, 25}})) << again;
  }
}

TEST_F(BkTilemapPathTest, DistanceFloods) {
  auto corner = mapOf({0, 1, 0, 0}, 2);
  EXPECT_EQ(corner->computePathDistance(0, 3, kClear).value(), (Numbers{0, -2, 1, 2}));
  EXPECT_EQ(corner->computePathDistance(0, 3, kFree).value(), (Numbers{0, -2, 1, 1}));

  // Without stopping at the end every reachable free tile gets its count;
  // the tile behind the wall keeps -1.
  auto walled = mapOf({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}, 4);
  EXPECT_EQ(walled->computePathDistance(0, 0, kNone, false).value(),
            (Numbers{0, 1, -2, -1, 1, 2, -2, -1, 2, 3, -2, -1}));
  EXPECT_FALSE(walled->computePathDistance(0, 3, kClear).has_value());
}

TEST_F(BkTilemapPathTest, RequestsWithoutARoute) {
  auto map = mapOf({0, 1, 0, 0, 1, 0}, 3);
  const std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> requests = {
      {{5, 5}, {25, 5}},    // behind a wall
      {{5, 5}, {15, 5}},    // to a solid tile
      {{15, 15}, {5, 5}},   // from a solid tile
      {{-5, 5}, {5, 5}},    // from outside the map
      {{5, 5}, {5, 500}},   // to outside the map
  };
  for (const auto& [from, to] : requests) {
    EXPECT_FALSE(map->findPath(BkPoint::get(from.first, from.second), BkPoint::get(to.first, to.second)).has_value())
        << from.first << "," << from.second << " -> " << to.first << "," << to.second;
  }
  // Distances from a start outside the map are refused before an array of
  // them is made (one at 2^31 - 1 would be 8 GB of them).
  for (int32_t start : {-1, 6, 2147483647, -2147483647 - 1}) {
    EXPECT_FALSE(map->computePathDistance(start, 0, kNone).has_value()) << start;
  }
  map->widthInTiles = 0;
  EXPECT_FALSE(map->computePathDistance(0, 1, kNone).has_value()) << "a map without columns has no inside";
}

}  // namespace
}  // namespace brindlekit::tile_test
