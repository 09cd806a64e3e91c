// Tile blocks: growing to whole tiles, cells drawn or left empty, single
// tiles, and the walls built from them around a camera.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/core/CoreTestSupport.h"
#include "brindlekit/math/BkRandom.h"
#include "brindlekit/tile/BkTileblock.h"
#include "brindlekit/util/BkCollision.h"
#include "display/BitmapData.h"

namespace brindlekit::tile_test {
namespace {

using BkTileblockTest = test::CoreTest;

// `count` square tiles side by side, tile i filled with 0xFF000000 | (i + 1).
rt::Ref<display::BitmapData> sheet(int count, int size) {
  auto bitmap = rt::make<display::BitmapData>(count * size, size, true, 0);
  // Alpha is 0xFF, so a drawn pixel is opaque and its low byte names the frame: frame 0 reads
  // 0xFF000001.
  for (int i = 0; i < count; ++i) bitmap->fillRect(display::Rectangle(i * size, 0, size, size), 0xFF000000u | (i + 1));
  return bitmap;
}

// Judges each cell by its top-left pixel alone, which is enough because the sheets used here are
// solid colours. `tile` must be above 0 or the loops would not advance.
int transparentCells(const display::BitmapData& pixels, int tile) {
  int empty = 0;
  for (int y = 0; y < pixels.height(); y += tile) {
    for (int x = 0; x < pixels.width(); x += tile) empty += (pixels.getPixel32(x, y) >> 24) == 0 ? 1 : 0;
  }
  return empty;
}

TEST_F(BkTileblockTest, BlocksGrowToWholeTilesAndFillEveryCell) {
  auto block = rt::make<BkTileblock>(5, 6, 100, 32);
  EXPECT_FALSE(block->active);
  EXPECT_TRUE(block->immovable);
  EXPECT_FALSE(block->moves);
  EXPECT_EQ(block->get_pixels()->getPixel32(0, 0), 0u);
  block->loadTiles(BkGraphicAsset(sheet(2, 16)), 16, 16);
  // 100 / 16 is 6.25, so the width grows to 7 tiles, 7 * 16 = 112; the height of 32 is already two
  // whole tiles and stays.
  EXPECT_EQ(block->get_pixels()->width(), 112);
  EXPECT_EQ(block->get_pixels()->height(), 32);
  EXPECT_EQ(transparentCells(*block->get_pixels(), 16), 0);

  // 96 x 32 holds exactly three 32-pixel tiles, so the block has no need to grow and no new bitmap
  // is expected.
  auto exact = rt::make<BkTileblock>(0, 0, 96, 32);
  rt::Ref<display::BitmapData> own = exact->get_pixels();
  exact->loadTiles(BkGraphicAsset(sheet(1, 32)), 0, 0);  // 32 x 32: the lesser side
  EXPECT_EQ(exact->get_pixels(), own);                   // kept, redrawn
  // The far corner pixel shows that the redraw reached the third and last tile.
  EXPECT_EQ(exact->get_pixels()->getPixel32(95, 31), 0xFF000001u);
  block->destroy();
  exact->destroy();
}

TEST_F(BkTileblockTest, EmptiesLeaveCellsTransparent) {
  // A fixed seed makes the random picks the same on every run.
  BkG::random->set_initialSeed(7);
  auto block = rt::make<BkTileblock>(0, 0, 320, 320);
  block->loadTiles(BkGraphicAsset(sheet(4, 16)), 16, 16, 4);  // 400 cells, about half empty
  const int empty = transparentCells(*block->get_pixels(), 16);
  // Four empties beside four frames give each cell a 4 in 8 chance, so about 200 of the 400 are
  // empty; 120 and 280 leave wide room on both sides.
  EXPECT_GT(empty, 120);
  EXPECT_LT(empty, 280);
  block->destroy();
}

TEST_F(BkTileblockTest, SingleTilesAndWhatLeavesTheBlockAlone) {
  auto block = rt::make<BkTileblock>(0, 0, 32, 16);
  block->setTile(0, 0, 1);  // no brush yet
  EXPECT_EQ(block->get_pixels()->getPixel32(0, 0), 0u);
  block->loadTiles(BkGraphicAsset{});
  block->loadTiles(BkGraphicAsset("no/such/tiles.png"));
  EXPECT_FALSE(block->tileSprite);
  block->loadTiles(BkGraphicAsset(sheet(2, 16)), 16, 16);
  // Frame 3 on a two-frame sheet becomes 3 % 2 = 1, colour 0xFF000002. Pixel x 20 lies in column
  // 1, which covers 16 to 31.
  block->setTile(1, 0, 3);  // wraps to frame 1
  EXPECT_EQ(block->get_pixels()->getPixel32(20, 5), 0xFF000002u);
  // loadTiles filled this cell with a random frame, so it is set explicitly before its colour is
  // checked.
  block->setTile(0, 0, 0);
  EXPECT_EQ(block->get_pixels()->getPixel32(3, 3), 0xFF000001u);
  block->destroy();
  EXPECT_FALSE(block->tileSprite);
}

TEST_F(BkTileblockTest, CameraWalls) {
  struct Wall {
    double x, y, width, height;
  };
  // `walls` lists left, right, top, bottom, the order in which the group's members are compared.
  // `outside` puts the walls around the view instead of within its edges.
  struct Case {
    int cameraY;
    bool outside;
    std::vector<Wall> walls;
    Wall bounds;
  };
  const std::vector<Case> cases = {
      {0, true, {{-10, 10, 10, 460}, {640, 10, 10, 460}, {-10, -10, 660, 10}, {-10, 480, 660, 10}}, {-10, -10, 660, 500}},
      {100, true, {{-10, 110, 10, 460}, {640, 110, 10, 460}, {-10, 90, 660, 10}, {-10, 580, 660, 10}},
       {-10, 90, 660, 500}},
      {0, false, {{0, 10, 10, 460}, {630, 10, 10, 460}, {0, 0, 640, 10}, {0, 470, 640, 10}}, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    auto camera = rt::make<BkCamera>(0, c.cameraY, 640, 480);
    // The call also sets BkG::worldBounds. With thickness 10, outside walls give 640 + 2 * 10 =
    // 660 by 500 starting 10 before the camera; inside walls give just the 640 x 480 view.
    auto walls = BkCollision::createCameraWall(camera.get(), c.outside, 10, true);
    // Must be fatal: the loop below indexes four members.
    ASSERT_EQ(walls->length, 4);
    for (int i = 0; i < 4; ++i) {
      // A cast to a reference throws if a member is not a BkTileblock, which fails the test.
      const auto& wall = dynamic_cast<const BkTileblock&>(*walls->members->at(i));
      EXPECT_EQ(wall.x, c.walls[i].x) << c.cameraY << " wall " << i;
      EXPECT_EQ(wall.y, c.walls[i].y) << c.cameraY << " wall " << i;
      EXPECT_EQ(wall.get_width(), c.walls[i].width) << c.cameraY << " wall " << i;
      EXPECT_EQ(wall.get_height(), c.walls[i].height) << c.cameraY << " wall " << i;
    }
    EXPECT_EQ(BkG::worldBounds->x, c.bounds.x);
    EXPECT_EQ(BkG::worldBounds->y, c.bounds.y);
    EXPECT_EQ(BkG::worldBounds->width, c.bounds.width);
    EXPECT_EQ(BkG::worldBounds->height, c.bounds.height);
    walls->destroy();
    camera->destroy();
  }
}

}  // namespace
}  // namespace brindlekit::tile_test
