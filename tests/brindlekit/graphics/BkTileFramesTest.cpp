/*
 * Tests how BkTileFrames cuts a graphic into a grid of equal tiles, and how such grids are found
 * again, built from existing frames, combined and bordered. Most expected numbers follow from tile
 * size, spacing and border, and the patterned bitmaps let a pixel in a painted copy be traced back
 * to its source. As a rule an equal request must give the same object, since grids are kept with
 * their graphic and matched by value. A destroyed grid gives its points back to the pool and must
 * not be found any more.
 */
#include "brindlekit/graphics/frames/BkTileFrames.h"

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/graphics/GraphicsFixture.h"

namespace brindlekit::testing {
namespace {

using BkTileFramesTest = GraphicsFixture;

// A plain value with a defaulted ==, so a whole grid can be compared in one check.
struct Rect {
  double x, y, w, h;
  bool operator==(const Rect&) const = default;
};

// Copies the rectangles in frame order, so a comparison also checks the order of the tiles.
std::vector<Rect> rectsOf(const BkFramesCollection& c) {
  std::vector<Rect> out;
  for (auto& f : c.frames) out.push_back({f->frame->x, f->frame->y, f->frame->width, f->frame->height});
  return out;
}

TEST_F(BkTileFramesTest, GridWithSpacingIsCutRowByRow) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(100, 64));
  // Columns start every 32 + 2 = 34 pixels, at 0, 34 and 68. The last one ends exactly at 100, as
  // no spacing is needed behind it. The null region stands for the whole bitmap.
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(32, 32), nullptr, BkPoint::get(2, 0));
  EXPECT_EQ(tiles->numCols, 3);
  EXPECT_EQ(tiles->numRows, 2);
  EXPECT_EQ(rectsOf(*tiles), (std::vector<Rect>{{0, 0, 32, 32}, {34, 0, 32, 32}, {68, 0, 32, 32},
                                                {0, 32, 32, 32}, {34, 32, 32, 32}, {68, 32, 32, 32}}));
}

TEST_F(BkTileFramesTest, AnEqualCutIsFoundInsteadOfMadeAgain) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(64, 32));
  auto first = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
  // The size is a new point object each time, so the lookup has to compare values.
  EXPECT_EQ(BkTileFrames::fromGraphic(g, BkPoint::get(16, 16)), first);
  EXPECT_EQ(g->getFramesCollections(BkFrameCollectionType::TILES).size(), 1u);
  EXPECT_NE(BkTileFrames::fromGraphic(g, BkPoint::get(8, 16)), first);
  EXPECT_EQ(g->getFramesCollections(BkFrameCollectionType::TILES).size(), 2u);
}

TEST_F(BkTileFramesTest, SizesAreFlooredAndZeroSizesGiveOneRowOrColumn) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(64, 32));
  struct Case {
    double w, h;
    int cols, rows;
    double cellW, cellH;
  };
  // A size of 16.7 x 16.2 is floored to 16 x 16, which gives 64 / 16 = 4 columns and 32 / 16 = 2
  // rows. A size of 0 gives a single row or column whose cells also measure 0 in that direction.
  const Case cases[] = {
      {16.7, 16.2, 4, 2, 16, 16},
      {16, 0, 4, 1, 16, 0},
      {0, 8, 1, 4, 0, 8},
  };
  for (const Case& c : cases) {
    auto size = BkPoint::get(c.w, c.h);
    auto tiles = BkTileFrames::fromGraphic(g, size);
    EXPECT_EQ(tiles->numCols, c.cols) << c.w << "x" << c.h;
    EXPECT_EQ(tiles->numRows, c.rows) << c.w << "x" << c.h;
    EXPECT_EQ(size->x(), c.cellW);  // rounded in place
    EXPECT_EQ(tiles->frames[0]->frame->width, c.cellW);
    EXPECT_EQ(tiles->frames[0]->frame->height, c.cellH);
  }
}

TEST_F(BkTileFramesTest, ARegionOfWidthZeroReachesTheRightEdge) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(64, 32));
  auto region = BkRect::get(16, 0, 0, 16);
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16), region);
  // The resolved width, 64 - 16 = 48, is written back into the caller's rectangle. It holds three
  // tiles of 16.
  EXPECT_EQ(region->width, 48);
  EXPECT_EQ(tiles->numCols, 3);
  // Frame positions are relative to the graphic and not to the region.
  EXPECT_EQ(tiles->frames[0]->frame->x, 16);
}

TEST_F(BkTileFramesTest, TilePositionsIndexRowMajor) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(48, 32));
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
  ASSERT_EQ(tiles->numCols, 3);
  // The index is row * numCols + column, here 1 * 3 + 2 = 5. A column of 3 in row 0 therefore runs
  // on to frame 3, the first of the next row, while a row outside the grid gives null.
  EXPECT_EQ(tiles->getByTilePosition(2, 1), tiles->frames[5]);
  EXPECT_EQ(tiles->getByTilePosition(3, 0), tiles->frames[3]);  // the column is not checked
  EXPECT_EQ(tiles->getByTilePosition(0, -1), nullptr);
  EXPECT_EQ(tiles->getByTilePosition(0, 2), nullptr);
}

TEST_F(BkTileFramesTest, FromFramesNeedsOneGraphicAndOneSize) {
  auto g1 = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  // The same size as g1 on purpose: the frames differ only in their graphic.
  auto g2 = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto atlas1 = rt::make<BkFramesCollection>(g1, BkFrameCollectionType::ATLAS);
  auto atlas2 = rt::make<BkFramesCollection>(g2, BkFrameCollectionType::ATLAS);
  // All frames are untrimmed and start at (0, 0), so only the graphic and the size can decide the
  // outcome.
  auto frame = [](const rt::Ref<BkFramesCollection>& c, double w, double h) {
    return c->addAtlasFrame(BkRect::get(0, 0, w, h), BkPoint::get(w, h), BkPoint::get());
  };
  auto a = frame(atlas1, 16, 16);
  EXPECT_EQ(BkTileFrames::fromFrames({a, frame(atlas2, 16, 16)}), nullptr);
  // One pixel of difference in height is enough to refuse the frames.
  EXPECT_EQ(BkTileFrames::fromFrames({a, frame(atlas1, 16, 17)}), nullptr);
  EXPECT_EQ(BkTileFrames::fromFrames({}), nullptr);
  auto b = frame(atlas1, 16, 16);
  // Loose frames are laid out as a single row with one column for each frame.
  auto row = BkTileFrames::fromFrames({a, b});
  ASSERT_TRUE(row);
  EXPECT_EQ(row->numCols, 2);
  EXPECT_EQ(row->numRows, 1);
  EXPECT_EQ(row->frames[1], b);  // the very frame objects
}

TEST_F(BkTileFramesTest, PrefixFramesAreOrderedByTheirNumber) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto atlas = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS);
  // Added out of order, and sorting by text would put walk10 before walk2. The idle frame has to
  // be left out by the prefix.
  for (const char* n : {"walk10.png", "idle1.png", "walk2.png", "walk1.png"}) {
    atlas->addAtlasFrame(BkRect::get(0, 0, 4, 4), BkPoint::get(4, 4), BkPoint::get(), std::string(n));
  }
  auto walk = BkTileFrames::fromAtlasByPrefix(atlas, "walk");
  ASSERT_TRUE(walk);
  std::vector<std::string> names;
  for (auto& f : walk->frames) names.push_back(*f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"walk1.png", "walk2.png", "walk10.png"}));
  EXPECT_EQ(BkTileFrames::fromAtlasByPrefix(atlas, "run"), nullptr);
}

// Makes a row of 16 x 16 tiles in one colour, so a combined bitmap shows which set a tile came
// from.
rt::Ref<BkTileFrames> strip(int tiles, uint32_t colour) {
  auto g = BkGraphic::fromBitmapData(rt::make<display::BitmapData>(16 * tiles, 16, true, colour));
  return BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
}

TEST_F(BkTileFramesTest, CombinedTileSetsLayOutInANearSquareGrid) {
  struct Case {
    rt::Ref<BkPoint> spacing, border;
    int width, height;
    std::vector<Rect> frames;
  };
  // Six tiles of 16 x 16 cover 1536 pixels; the square root, about 39, divided by 16 gives 2
  // columns and so 3 rows. Without extras that is 32 x 48. With a border of 1 each cell is 18 wide
  // and, with the spacing of 2, the step is 20: the width is 2 * 18 + 2 = 38, the height 3 * 18 +
  // 2 * 2 = 58, and the tiles start at 1, 21 and 41.
  const Case cases[] = {
      {nullptr, nullptr, 32, 48,
       {{0, 0, 16, 16}, {16, 0, 16, 16}, {0, 16, 16, 16}, {16, 16, 16, 16}, {0, 32, 16, 16}, {16, 32, 16, 16}}},
      {BkPoint::get(2, 2), BkPoint::get(1, 1), 38, 58,
       {{1, 1, 16, 16}, {21, 1, 16, 16}, {1, 21, 16, 16}, {21, 21, 16, 16}, {1, 41, 16, 16}, {21, 41, 16, 16}}},
  };
  for (const Case& c : cases) {
    auto red = strip(3, 0xFFFF0000), blue = strip(3, 0xFF0000FF);
    auto combined = BkTileFrames::combineTileFrames({red, blue}, c.spacing, c.border);
    ASSERT_TRUE(combined);
    EXPECT_EQ(combined->parent->width, c.width);
    EXPECT_EQ(combined->parent->height, c.height);
    EXPECT_EQ(combined->numCols, 2);
    EXPECT_EQ(combined->numRows, 3);
    EXPECT_EQ(rectsOf(*combined), c.frames);
    auto& bitmap = *combined->parent->bitmap;
    EXPECT_EQ(bitmap.getPixel32(c.frames[0].x, c.frames[0].y), 0xFFFF0000u);
    // Frame 3 is the first blue tile, after the three red ones. Its far corner is read to show
    // that the tile was painted to its end.
    EXPECT_EQ(bitmap.getPixel32(c.frames[3].x + 15, c.frames[3].y + 15), 0xFF0000FFu);
  }
}

TEST_F(BkTileFramesTest, CombinedBordersRepeatTheTileEdge) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(4, 4));
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(4, 4));
  // The 4 x 4 tile sits at (1, 1) in a 6 x 6 bitmap. A border pixel takes the nearest tile pixel:
  // (0, 3) lies left of tile row 2, and (5, 5) repeats the last pixel, (3, 3).
  auto combined = BkTileFrames::combineTileFrames({tiles}, BkPoint::get(0, 0), BkPoint::get(1, 1));
  ASSERT_TRUE(combined);
  auto& bitmap = *combined->parent->bitmap;
  EXPECT_EQ(bitmap.getPixel32(1, 1), pattern(0, 0));
  EXPECT_EQ(bitmap.getPixel32(0, 0), pattern(0, 0));  // corner
  EXPECT_EQ(bitmap.getPixel32(0, 3), pattern(0, 2));  // left band
  EXPECT_EQ(bitmap.getPixel32(5, 5), pattern(3, 3));
}

TEST_F(BkTileFramesTest, CombiningWideTilesNeverGivesZeroColumns) {
  // One 64 x 4 tile: sqrt(256) / 64 would be 0 columns.
  auto g = BkGraphic::fromBitmapData(patternBitmap(64, 4));
  auto wide = BkTileFrames::fromGraphic(g, BkPoint::get(64, 4));
  // The null entry is skipped and the other grid is still combined. A list with nothing usable in
  // it gives null.
  auto combined = BkTileFrames::combineTileFrames({wide, nullptr});
  ASSERT_TRUE(combined);
  EXPECT_EQ(combined->numCols, 1);
  EXPECT_EQ(combined->numRows, 1);
  EXPECT_EQ(combined->parent->width, 64);
  EXPECT_EQ(combined->get_numFrames(), 1);
  EXPECT_EQ(BkTileFrames::combineTileFrames({}), nullptr);
  EXPECT_EQ(BkTileFrames::combineTileFrames({nullptr}), nullptr);
}

TEST_F(BkTileFramesTest, BorderedGridIsMadeOnceAndShavesEveryTile) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 16));
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
  auto bordered = rt::dynamicCast<BkTileFrames>(tiles->addBorder(BkPoint::get(1, 1)));
  ASSERT_TRUE(bordered);
  // Each tile loses 1 pixel on every side: 16 - 2 = 14. The second tile then starts at 16 + 1 =
  // 17, and the number of columns and rows stays as it was.
  EXPECT_EQ(bordered->tileSize->x(), 14);
  EXPECT_EQ(bordered->border->x(), 1);
  EXPECT_EQ(bordered->numCols, 2);
  EXPECT_EQ(bordered->numRows, 1);
  EXPECT_EQ(bordered->frames[1]->frame->x, 17);
  EXPECT_EQ(bordered->frames[1]->frame->width, 14);
  EXPECT_EQ(tiles->addBorder(BkPoint::get(1, 1)), bordered);
}

TEST_F(BkTileFramesTest, EqualityToleratesTinyDifferences) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
  // A difference of 0.00000005 still counts as equal, one of 0.001 does not.
  EXPECT_TRUE(tiles->equals(BkPoint::get(16.00000005, 16)));
  EXPECT_FALSE(tiles->equals(BkPoint::get(16.001, 16)));
  // The tile size matches, but this grid covers the whole 32 x 32 graphic and not just a 16 x 16
  // region.
  EXPECT_FALSE(tiles->equals(BkPoint::get(16, 16), BkRect::get(0, 0, 16, 16)));
}

TEST_F(BkTileFramesTest, CuttingATrimmedFrameUsesTheUntrimmedPicture) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto atlas = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS);
  // An 8 x 4 picture whose right half was trimmed away: stored 4 x 4 at (10, 10).
  auto frame = atlas->addAtlasFrame(BkRect::get(10, 10, 4, 4), BkPoint::get(8, 4), BkPoint::get(0, 0));
  // The cut runs over the untrimmed 8 x 4 picture and gives two tiles. The first is the stored
  // part at (10, 10); the second falls into the trimmed half, where no pixels are stored, and
  // becomes an empty frame.
  auto tiles = BkTileFrames::fromFrame(frame, BkPoint::get(4, 4));
  ASSERT_EQ(tiles->get_numFrames(), 2);
  EXPECT_EQ(tiles->frames[0]->type, BkFrame::REGULAR);
  EXPECT_EQ(tiles->frames[0]->frame->x, 10);
  EXPECT_EQ(tiles->frames[1]->type, BkFrame::EMPTY);
  EXPECT_EQ(BkTileFrames::fromFrame(frame, BkPoint::get(4, 4)), tiles);
}

TEST_F(BkTileFramesTest, SpacesAndBordersAreAddedToACopyOfTheSheet) {
  auto sheet = patternBitmap(64, 32);
  auto spacing = BkPoint::get(2, 0);
  auto tiles = BkTileFrames::fromBitmapAddSpacesAndBorders(sheet, BkPoint::get(32, 32), spacing, BkPoint::get(1, 1));
  ASSERT_TRUE(tiles);
  auto& spaced = *tiles->parent->bitmap;
  // Two tiles with a border of 1 on both sides and 2 pixels between them: 34 + 2 + 34 = 70 wide,
  // and 32 + 2 = 34 high. The second tile starts at 34 + 2 + 1 = 37.
  EXPECT_EQ(spaced.width(), 70);
  EXPECT_EQ(spaced.height(), 34);
  // The key spells out the tile size, spacing and border, so copies made with other values get
  // keys of their own.
  EXPECT_EQ(tiles->parent->key, BkGraphicKey("pixels_FrameSize:32_32_Spaces:2_0_Border:1_1"));
  EXPECT_EQ(rectsOf(*tiles), (std::vector<Rect>{{1, 1, 32, 32}, {37, 1, 32, 32}}));
  EXPECT_EQ(tiles->tileSize->x(), 32);
  EXPECT_EQ(spaced.getPixel32(37, 1), pattern(32, 0));  // frame 1 moved apart
  EXPECT_EQ(spaced.getPixel32(36, 0), pattern(32, 0));  // its border repeats its corner
  EXPECT_EQ(spaced.getPixel32(34, 10), 0u);             // the spacing stays clear
  // The tiles now start 36 pixels apart, but the caller's spacing point must keep its value of 2.
  EXPECT_EQ(spacing->x(), 2);
  // Asking again reuses the spaced bitmap and its grid.
  EXPECT_EQ(BkTileFrames::fromBitmapAddSpacesAndBorders(sheet, BkPoint::get(32, 32), BkPoint::get(2, 0),
                                                        BkPoint::get(1, 1)),
            tiles);
}

TEST_F(BkTileFramesTest, DestroyReturnsTheGridObjects) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto tiles = BkTileFrames::fromGraphic(g, BkPoint::get(16, 16));
  // This reference keeps the point within reach after destroy, so its return to the pool can be
  // checked.
  auto size = tiles->tileSize;
  tiles->destroy();
  EXPECT_TRUE(size->_inPool);
  EXPECT_EQ(tiles->region, nullptr);
  // A destroyed grid never matches a lookup again.
  EXPECT_NE(BkTileFrames::fromGraphic(g, BkPoint::get(16, 16)), tiles);
}

}  // namespace
}  // namespace brindlekit::testing
