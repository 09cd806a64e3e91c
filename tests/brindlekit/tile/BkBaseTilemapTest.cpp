// Loading tile maps (CSV, arrays, an image), the numbers' post-processing,
// reading and editing single tiles, and the base map's refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTilemap.h"
#include "brindlekit/ThrownMessage.h"
#include "brindlekit/core/CoreTestSupport.h"
#include "display/BitmapData.h"

namespace brindlekit::tile_test {
namespace {

using testing::thrownBy;
using Numbers = std::vector<int32_t>;
using BkBaseTilemapTest = test::CoreTest;

// One CSV input with the size and numbers the loaded map must hold. The numbers are listed row by
// row as they stand after post-processing, so a -3 in the text is expected as 0.
struct CsvCase {
  const char* text;
  int32_t width;
  int32_t height;
  Numbers data;
};

TEST_F(BkBaseTilemapTest, CsvTextLoadsRowByRow) {
  // The first row sets the width, blank lines do not count as rows, and a trailing comma adds no
  // column. The number parsing has its own edges: 0x1F at the very start of a cell is hexadecimal
  // and gives 31, the same cell after a space stops at the x and gives 0, and 7abc gives 7.
  const std::vector<CsvCase> cases = {
      {"1,2,3,\n4,5,6\n\n7,8,9", 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"1,2\r\n3,4\r5,6", 2, 3, {1, 2, 3, 4, 5, 6}},
      {"1, 2 \t\n\t 3,4", 2, 2, {1, 2, 3, 4}},
      {" 4,0x1F, 0x1F,7abc", 4, 1, {4, 31, 0, 7}},
      {"1,2\n3,4,5", 2, 2, {1, 2, 3, 4}},     // a longer line is cut to the first
      {"-3,2\n1,-1", 2, 2, {0, 2, 1, 0}},     // negatives become empty tiles
      {"", 0, 0, {}},
      {"\n\n", 0, 0, {}},
  };
  for (const CsvCase& c : cases) {
    // A new map for each case keeps the call log from running on from the previous one.
    auto map = rt::make<GridTilemap>();
    map->loadMapFromCSV(c.text, BkGraphicAsset{});
    EXPECT_EQ(map->widthInTiles, c.width) << c.text;
    EXPECT_EQ(map->heightInTiles, c.height) << c.text;
    EXPECT_EQ(map->_data.value(), c.data) << c.text;
    EXPECT_EQ(map->totalTiles, static_cast<int32_t>(c.data.size())) << c.text;
    // The hooks run in this order even for an empty map: graphics first, then tile objects,
    // dimensions and the final update.
    EXPECT_EQ(map->calls, (std::vector<std::string>{"cacheGraphics", "initTileObjects", "computeDimensions",
                                                    "updateMap"}));
  }
}

TEST_F(BkBaseTilemapTest, BadCsvCellsNameTheirRowAndColumn) {
  // Rows and columns count from 0, and blank lines are left out of the row number, so the lone
  // minus after the empty line is in row 1. A line shorter than the first is an error at its first
  // missing column, whereas a longer one is merely cut.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1,2,x", "String in row 0, column 2 is not a valid integer: \"x\""},
      {"1,,3", "String in row 0, column 1 is not a valid integer: \"\""},
      {"1,2,3\n4,5", "String in row 1, column 2 is not a valid integer: \"\""},
      {"1,2\n\n3,-", "String in row 1, column 1 is not a valid integer: \"-\""},
  };
  for (const auto& [text, message] : cases) {
    auto map = rt::make<GridTilemap>();
    EXPECT_EQ(thrownBy([&] { map->loadMapFromCSV(text, BkGraphicAsset{}); }), message) << text;
    // Parsing fails before the first hook, so no graphics or tile objects are touched.
    EXPECT_TRUE(map->calls.empty());
  }
  // A failed load leaves a loaded map exactly as it was.
  auto map = rt::make<GridTilemap>();
  map->loadMapFromCSV("7,8\n9,7", BkGraphicAsset{});
  // Clearing the log here lets the last check below speak for the failed load alone.
  map->calls.clear();
  // The bad text is three columns wide and the loaded map two, so a width stored before the parse
  // finished would show up below.
  EXPECT_NE(thrownBy([&] { map->loadMapFromCSV("1,2,3\n4,x,6", BkGraphicAsset{}); }), "(nothing thrown)");
  EXPECT_EQ(map->_data.value(), (Numbers{7, 8, 9, 7}));
  EXPECT_EQ(map->widthInTiles, 2);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->totalTiles, 4);
  EXPECT_TRUE(map->calls.empty());
}

TEST_F(BkBaseTilemapTest, ArraysLoadAndTheBaseMapFailsAtItsGraphics) {
  auto map = rt::make<GridTilemap>();
  map->loadMapFrom2DArray({{1, 0, -4}, {2, 2, 2}}, BkGraphicAsset{});
  EXPECT_EQ(map->widthInTiles, 3);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->_data.value(), (Numbers{1, 0, 0, 2, 2, 2}));
  map->loadMapFrom2DArray({}, BkGraphicAsset{});
  EXPECT_EQ(map->widthInTiles, 0);
  EXPECT_EQ(map->totalTiles, 0);
  // Three numbers for a 2 by 2 map: the total follows the data, not width times height. Tile (1,
  // 1) is index 1 * 2 + 1 = 3, past the end, and reads as 0.
  map->loadMapFromArray({5, 6, 7}, 2, 2, BkGraphicAsset{});  // the length is not compared
  EXPECT_EQ(map->totalTiles, 3);
  EXPECT_EQ(map->getTile(1, 1), 0);

  auto base = rt::make<BkBaseTilemap>();
  // The mapping is indexed by tile number: 1 becomes 5, the -1 is first raised to 0 and stays 0,
  // and 2 lies beyond the two entries and is kept.
  base->setCustomTileMappings(Numbers{0, 5});
  EXPECT_EQ(thrownBy([&] { base->loadMapFromArray({1, -1, 2}, 3, 1, BkGraphicAsset{}); }),
            "cacheGraphics must be implemented");
  EXPECT_EQ(base->_data.value(), (Numbers{5, 0, 2}));  // post-processed before the failure
  EXPECT_EQ(base->brindlekitType, KIND_TILEMAP);
  EXPECT_TRUE(base->immovable);
  EXPECT_FALSE(base->moves);
  // The base class has no drawing or geometry of its own, so each of these throws with the name of
  // the member to implement. findPath is the exception: it has a body, and fails at the first
  // abstract member it needs.
  const std::vector<std::pair<std::function<void()>, const char*>> abstract = {
      {[&] { base->updateTile(0); }, "updateTile must be implemented"},
      {[&] { base->initTileObjects(); }, "initTileObjects must be implemented"},
      {[&] { base->updateMap(); }, "updateMap must be implemented"},
      {[&] { base->computeDimensions(); }, "computeDimensions must be implemented"},
      {[&] { base->getTileIndexByCoords(BkPoint::get()); }, "getTileIndexByCoords must be implemented"},
      {[&] { base->getTileCoordsByIndex(0); }, "getTileCoordsByIndex must be implemented"},
      {[&] { base->ray(BkPoint::get(), BkPoint::get()); }, "ray must be implemented"},
      {[&] { base->overlapsWithCallback(base.get()); }, "overlapsWithCallback must be implemented"},
      {[&] { base->setDirty(); }, "setDirty must be implemented"},
      {[&] { base->findPath(BkPoint::get(), BkPoint::get()); }, "getTileIndexByCoords must be implemented"},
  };
  for (const auto& [action, message] : abstract) EXPECT_EQ(thrownBy(action), message);
}

TEST_F(BkBaseTilemapTest, ImageMapsReadBlackPixelsAsFilled) {
  // An opaque white image with two black pixels. Pixels are read row by row, so (0, 0) is index 0
  // and (2, 1) is 1 * 3 + 2 = 5.
  auto image = rt::make<display::BitmapData>(3, 2, true, 0xFFFFFFFFu);
  image->setPixel32(0, 0, 0xFF000000u);
  image->setPixel32(2, 1, 0xFF000000u);
  auto map = rt::make<GridTilemap>();
  map->loadMapFromGraphic(BkGraphicAsset(image), false, 1, nullptr, BkGraphicAsset{});
  EXPECT_EQ(map->widthInTiles, 3);
  EXPECT_EQ(map->heightInTiles, 2);
  EXPECT_EQ(map->_data.value(), (Numbers{1, 0, 0, 0, 0, 1}));
  // The second argument inverts the reading: black becomes empty and everything else filled.
  map->loadMapFromGraphic(BkGraphicAsset(image), true, 1, nullptr, BkGraphicAsset{});
  EXPECT_EQ(map->_data.value(), (Numbers{0, 1, 1, 1, 1, 0}));

  auto empty = rt::make<GridTilemap>();
  // An image without pixels is a valid, empty map; an asset that holds no image at all is an
  // error.
  empty->loadMapFromGraphic(BkGraphicAsset(rt::make<display::BitmapData>(0, 0, true, 0u)), false, 1, nullptr,
                            BkGraphicAsset{});
  EXPECT_EQ(empty->totalTiles, 0);
  EXPECT_EQ(thrownBy([&] { empty->loadMapFromGraphic(BkGraphicAsset{}, false, 1, nullptr, BkGraphicAsset{}); }),
            "The map image could not be loaded as a bitmap");
}

TEST_F(BkBaseTilemapTest, LoadSettingsRemapsAndRandomVariants) {
  auto map = rt::make<GridTilemap>();
  // With auto-tiling on, the starting, draw and collide indices passed here (7, 5 and 9) are all
  // overridden by 1.
  map->loadMapFromCSV("1,0\n1,1", BkGraphicAsset{}, 0, 0, BkTilemapAutoTiling::AUTO, 7, 5, 9);
  EXPECT_EQ(map->_drawIndex, 1);
  EXPECT_EQ(map->_collideIndex, 1);
  EXPECT_EQ(map->_startingIndex, 1);
  // Without auto-tiling the given indices count, but a negative starting index is raised to 0.
  map->loadMapFromCSV("1", BkGraphicAsset{}, 0, 0, std::nullopt, -3, 5, 9);
  EXPECT_EQ(map->_startingIndex, 0);
  EXPECT_EQ(map->_drawIndex, 5);
  EXPECT_EQ(map->autoTiling, BkTilemapAutoTiling::OFF);

  map->setCustomTileMappings(Numbers{0, 5});
  map->loadMapFromCSV("0,1,2,3", BkGraphicAsset{});
  EXPECT_EQ(map->_data.value(), (Numbers{0, 5, 2, 3}));

  // Each matching index draws once; a later equal index overrides the first.
  std::vector<double> draws{0.0, 0.99, 0.5, 0.5};
  size_t next = 0;
  map->setCustomTileMappings(std::nullopt, Numbers{2, 3, 3}, std::vector<Numbers>{{7, 8}, {20, 21}, {30, 31, 32}},
                             [&] { return draws[next++ % draws.size()]; });
  map->loadMapFromCSV("2,2,3,1", BkGraphicAsset{});
  EXPECT_EQ(map->_data.value(), (Numbers{7, 8, 31, 1}));
  // An index without choices of its own has nothing to pick from.
  map->setCustomTileMappings(std::nullopt, Numbers{1, 2}, std::vector<Numbers>{{4}}, [] { return 0.0; });
  map->loadMapFromCSV("2,1", BkGraphicAsset{});
  EXPECT_EQ(map->_data.value(), (Numbers{0, 4}));

  EXPECT_EQ(thrownBy([&] { map->setCustomTileMappings(std::nullopt, Numbers{1}, std::vector<Numbers>{}); }),
            "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read "
            "documentation of 'setCustomTileMappings' function.");
  EXPECT_EQ(map->_randomIndices.value(), Numbers{1});  // kept as given
}

TEST_F(BkBaseTilemapTest, ReadingAndEditingTiles) {
  auto map = rt::make<GridTilemap>();
  map->loadMapFromCSV("1,2,3\n4,5,6", BkGraphicAsset{});
  EXPECT_EQ(map->getTile(2, 1), 6);
  EXPECT_EQ(map->getTile(5, 5), 0);
  EXPECT_EQ(map->getTileByIndex(-1), 0);
  // Outside the map nothing is written, not even a neighbouring row's tile.
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {-1, 1}, {0, -1}, {0, 2}, {-7, -7}}) {
    EXPECT_FALSE(map->setTile(x, y, 9)) << x << "," << y;
  }
  // Index 6 is one past the last tile. The smallest int is written as a subtraction because
  // 2147483648 does not fit an int literal.
  for (int32_t index : {6, -1, -4, -2147483647 - 1}) EXPECT_FALSE(map->setTileByIndex(index, 9)) << index;
  EXPECT_EQ(map->_data.value(), (Numbers{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(map->setTile(2, 0, 9));
  EXPECT_EQ(map->getTile(2, 0), 9);
  map->calls.clear();
  map->updatedTiles.clear();
  // The false turns off the graphics update: the number is stored, but no hook runs.
  EXPECT_TRUE(map->setTileByIndex(0, 4, false));
  EXPECT_TRUE(map->calls.empty());
  // Without auto-tiling, updateTile receives the new tile number, 2, and not the cell's index, 0.
  EXPECT_TRUE(map->setTileByIndex(0, 2));
  EXPECT_EQ(map->calls, std::vector<std::string>{"setDirty"});
  EXPECT_EQ(map->updatedTiles, Numbers{2});

  // The map now holds 2, 2, 9, 4, 5, 6, so tile 4 sits at index 3 only. A number that occurs
  // nowhere gives no list at all, not an empty one.
  EXPECT_EQ(map->getTileInstances(4), (Numbers{3}));
  EXPECT_FALSE(map->getTileInstances(42).has_value());
  map->setTileProperties(0, BkObject::ANY);
  // 9 came after the load: no tile object was made for it, so it is not solid.
  EXPECT_EQ(map->getData(true).value(), (Numbers{1, 1, 0, 1, 1, 1}));
  // A range of 0 still changes the one tile named. Tile 5 is at index 4, so only that entry turns
  // 0 in the simple data below, and tile 4 keeps its collisions.
  map->setTileProperties(5, BkObject::NONE, rt::Dynamic(3), rt::Dynamic("filter"), 0);
  EXPECT_EQ(map->getTileCollisions(5), BkObject::NONE);
  EXPECT_EQ(map->getTileCollisions(4), BkObject::ANY);
  EXPECT_EQ(static_cast<BkTile*>(map->_tileObjects[5].get())->filter, rt::Dynamic("filter"));
  EXPECT_EQ(map->getData(true).value(), (Numbers{1, 1, 0, 1, 0, 1}));
  ASSERT_EQ(map->_tileObjects.size(), 7u);  // 0 .. 6
  // Tile 6 plus range 2 makes 8, above the 7 tile objects. The range is checked before any tile is
  // changed, so tile 6 keeps its collisions.
  EXPECT_EQ(thrownBy([&] { map->setTileProperties(6, 0, {}, {}, 2); }),
            "Index 8 exceeds the maximum tile index of 7. Please verify the Tile (6) and Range (2) parameters.");
  EXPECT_EQ(map->getTileCollisions(6), BkObject::ANY);  // nothing changed

  // Destroying drops the data, and a later edit returns false instead of reaching for it.
  map->destroy();
  EXPECT_FALSE(map->_data.has_value());
  EXPECT_FALSE(map->setTileByIndex(0, 1));
}

TEST_F(BkBaseTilemapTest, ChangingATileReTilesTheBlockAroundIt) {
  auto map = rt::make<GridTilemap>();
  // Auto-tiling replaces a filled tile's number with 1 plus a bit for each filled neighbour; the
  // bits used here are 2 for right and 8 for left.
  map->loadMapFromCSV("0,0,0,0\n0,1,0,0\n0,0,0,0", BkGraphicAsset{}, 0, 0, BkTilemapAutoTiling::AUTO);
  EXPECT_EQ(map->getTile(1, 1), 1);  // alone: no neighbour filled
  // Loading may log updates too, so the log is cleared to hold just those of the edit.
  map->updatedTiles.clear();
  EXPECT_TRUE(map->setTile(2, 1, 1));
  EXPECT_EQ(map->getTile(1, 1), 1 + 2);   // its right neighbour is filled now
  EXPECT_EQ(map->getTile(2, 1), 1 + 8);   // left filled
  EXPECT_EQ(map->getTile(0, 0), 0);       // empties stay empty
  // With auto-tiling the log holds cell indices, not tile numbers: the 3 by 3 block around (2, 1)
  // on a map 4 wide, row by row. Its first cell, (1, 0), is 0 * 4 + 1 = 1 and its last, (3, 2), is
  // 2 * 4 + 3 = 11.
  EXPECT_EQ(map->updatedTiles, (Numbers{1, 2, 3, 5, 6, 7, 9, 10, 11}));
}

}  // namespace
}  // namespace brindlekit::tile_test
