// Auto-tiling: the pieces the three modes give for the neighbourhoods of the
// worked examples, and the FULL mode's table of 47 masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTilemap.h"
#include "brindlekit/ThrownMessage.h"
#include "brindlekit/core/CoreTestSupport.h"

namespace brindlekit::tile_test {
namespace {

using Numbers = std::vector<int32_t>;
using BkTilemapAutoTileTest = test::CoreTest;
using Mode = BkTilemapAutoTiling;

struct AutoCase {
  const char* name;
  Numbers map;  // 3 x 3 unless width says otherwise
  Mode mode;
  Numbers expected;
  int32_t width = 3;
};

TEST_F(BkTilemapAutoTileTest, PiecesFromNeighbours) {
  const std::vector<AutoCase> cases = {
      {"single tile AUTO", {1}, Mode::AUTO, {16}, 1},
      {"single tile ALT", {1}, Mode::ALT, {16}, 1},
      {"single tile FULL", {1}, Mode::FULL, {47}, 1},
      {"alone AUTO", {0, 0, 0, 0, 1, 0, 0, 0, 0}, Mode::AUTO, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"alone FULL", {0, 0, 0, 0, 1, 0, 0, 0, 0}, Mode::FULL, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"lower corners open ALT", {1, 1, 1, 1, 1, 1, 0, 1, 0}, Mode::ALT, {16, 16, 16, 12, 9, 12, 0, 6, 0}},
      {"bottom-left open ALT", {1, 1, 1, 1, 1, 1, 0, 1, 1}, Mode::ALT, {16, 16, 16, 12, 2, 16, 0, 8, 16}},
      {"bottom-left open AUTO", {1, 1, 1, 1, 1, 1, 0, 1, 1}, Mode::AUTO, {16, 16, 16, 12, 16, 16, 0, 8, 16}},
      {"corner column FULL", {1, 0, 0, 1, 0, 0, 0, 0, 0}, Mode::FULL, {43, 0, 0, 35, 0, 0, 0, 0, 0}},
      {"empties stay OFF", {0, 3, 0, 2, 0, 0, 0, 0, 5}, Mode::OFF, {0, 3, 0, 2, 0, 0, 0, 0, 5}},
  };
  for (const AutoCase& c : cases) {
    auto map = rt::make<GridTilemap>();
    map->loadMapFromArray(c.map, c.width, static_cast<int32_t>(c.map.size()) / c.width, BkGraphicAsset{}, 0, 0,
                          c.mode);
    EXPECT_EQ(map->_data.value(), c.expected) << c.name;
  }
}

TEST_F(BkTilemapAutoTileTest, FullMaskTableNumbersTheFortySevenPieces) {
  const auto& offsets = BkBaseTilemap::offsetAutoTile();
  const std::vector<std::pair<int32_t, int32_t>> maskToPiece = {{0, 1}, {7, 5}, {16, 6}, {31, 13}, {64, 14},
                                                                {127, 34}, {193, 35}, {241, 43}, {255, 47}};
  for (const auto& [mask, piece] : maskToPiece) EXPECT_EQ(mask - offsets[mask] + 1, piece) << mask;
  EXPECT_EQ(offsets[2], 0);  // a corner without both of its edges never occurs
  EXPECT_EQ(offsets[255], 255 + 1 - 47);
}

TEST_F(BkTilemapAutoTileTest, DirectCallsAndZeroWidth) {
  auto map = rt::make<GridTilemap>();
  map->loadMapFromArray({0, 0, 0, 0}, 2, 2, BkGraphicAsset{}, 0, 0, Mode::AUTO);
  map->autoTile(1);  // empty: untouched
  EXPECT_EQ(map->getTileByIndex(1), 0);
  map->autoTile(99);
  EXPECT_EQ(map->_data->size(), 4u);
  map->autoTileFull(1);  // writes a piece whatever the tile held
  EXPECT_EQ(map->getTileByIndex(1), 5);  // top-right corner: up, right and up-right walls, mask 7
  map->widthInTiles = 0;
  EXPECT_EQ(testing::thrownBy([&] { map->autoTileFull(0); }), "Mod by 0 Error.");
}

}  // namespace
}  // namespace brindlekit::tile_test
