// Mutated CSV maps, then edits and distance floods at coordinates taken from
// the mutation: a load gives a whole map or a clear rt::Error that leaves
// the map as it was, and an edit or a flood outside the map changes nothing
// and allocates nothing for the outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTilemap.h"
#include "brindlekit/core/CoreTestSupport.h"
#include "runtime/Error.h"
#include "tests/runtime/FuzzMutator.h"

namespace brindlekit::tile_test {
namespace {

using Numbers = std::vector<int32_t>;
using BkTilemapFuzzTest = test::CoreTest;

// The test map makes a tile object for every number up to the largest; a
// real map has one per picture of its tile sheet. A mutated cell can hold
// any number, so here the sheet has 16 pictures.
class SixteenTileMap : public GridTilemap {
 public:
  void initTileObjects() override {
    _tileObjects.clear();
    for (int32_t n = 0; n < 16; ++n) {
      auto tile = rt::make<BkTile>(0, 0, kTile, kTile);
      tile->set_allowCollisions(n >= 1 ? ANY : NONE);
      _tileObjects.push_back(tile);
    }
  }
};

TEST_F(BkTilemapFuzzTest, MutatedMapsLoadWholeOrLeaveTheMapAsItWas) {
  const char* const samples[] = {"0,0,1,0\n0,1,1,0\n0,0,0,2", "1, 2 ,3\r\n4,0x1F,6\r\n\n7,8,9", "5"};
  uint32_t seed = 0x5eed7a;
  int refused = 0;
  for (const char* sample : samples) {
    fuzztest::Mutator mutator(seed++);
    auto map = rt::make<SixteenTileMap>();
    map->loadMapFromCSV(sample, BkGraphicAsset{});
    for (int i = 0; i < 1500; ++i) {
      const std::string input = mutator.mutate(sample);
      SCOPED_TRACE(::testing::PrintToString(input));
      const Numbers before = map->_data.value_or(Numbers{});
      const int32_t width = map->widthInTiles;
      const int32_t height = map->heightInTiles;
      try {
        map->loadMapFromCSV(input, BkGraphicAsset{});
      } catch (const rt::Error&) {
        ++refused;
        ASSERT_EQ(map->_data.value_or(Numbers{}), before);
        ASSERT_EQ(map->widthInTiles, width);
        ASSERT_EQ(map->heightInTiles, height);
        continue;
      }
      const Numbers& data = map->_data.value();
      ASSERT_EQ(static_cast<int64_t>(data.size()), static_cast<int64_t>(map->widthInTiles) * map->heightInTiles);
      ASSERT_EQ(map->totalTiles, static_cast<int32_t>(data.size()));
      for (int32_t n : data) ASSERT_GE(n, 0);

      // Coordinates in and around the map and far outside it.
      const int32_t span = map->widthInTiles + map->heightInTiles + 2;
      const int32_t x = static_cast<int32_t>(mutator.below(3 * span)) - span;
      const int32_t y = static_cast<int32_t>(mutator.below(3 * span)) - span;
      const int32_t index = mutator.below(4) == 0 ? static_cast<int32_t>(mutator.below(0x7fffffff)) * -1
                                                   : static_cast<int32_t>(mutator.below(0x7fffffff));
      const Numbers loaded = data;
      const bool insideXY = x >= 0 && y >= 0 && x < map->widthInTiles && y < map->heightInTiles;
      ASSERT_EQ(map->setTile(x, y, 3, false), insideXY);
      if (!insideXY) { ASSERT_EQ(map->_data.value(), loaded); }
      const bool insideIndex = index >= 0 && index < map->totalTiles;
      const Numbers afterXY = map->_data.value();
      ASSERT_EQ(map->setTileByIndex(index, 2, false), insideIndex);
      if (!insideIndex) { ASSERT_EQ(map->_data.value(), afterXY); }
      const auto distances = map->computePathDistance(index, 0, 0, false);
      ASSERT_EQ(distances.has_value(), insideIndex);
      if (distances) { ASSERT_EQ(distances->size(), map->_data->size()); }
    }
  }
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace brindlekit::tile_test
