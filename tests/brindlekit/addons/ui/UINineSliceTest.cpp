// The nine-slice sprite: pictures painted from a small lettered source
// compared with golden pixel tables (corners unscaled, edges stretched or
// repeated), the shared caches and their release, and slice lines that cross
// or leave the image.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using Rows = std::vector<std::string>;

const std::map<char, uint32_t>& palette() {
  static const std::map<char, uint32_t> colours = {
      {'A', 0xFF100000}, {'b', 0xFF200000}, {'B', 0xFF300000}, {'C', 0xFF400000}, {'D', 0xFF500000},
      {'d', 0xFF600000}, {'e', 0xFF700000}, {'E', 0xFF800000}, {'F', 0xFF900000}, {'f', 0xFFA00000},
      {'G', 0xFFB00000}, {'H', 0xFFC00000}, {'I', 0xFFD00000}, {'.', 0xFFFFFFFF}, {' ', 0x00FFFFFF}};
  return colours;
}

// Six by six, slices at 2 and 4: each edge section has two different
// columns (top) or rows (sides), so stretching and repeating differ.
const Rows kSource = {"AAbBCC", "AAbBCC", "DDeEFF", "ddeEff", "GGHHII", "GGHHII"};

rt::Ref<display::BitmapData> bitmapOf(const Rows& rows) {
  auto bitmap = rt::make<display::BitmapData>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), true, 0u);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      bitmap->setPixel32(static_cast<int>(x), static_cast<int>(y), palette().at(rows[y][x]));
    }
  }
  return bitmap;
}

Rows rowsOf(const display::BitmapData& bitmap) {
  Rows rows;
  for (int y = 0; y < bitmap.height(); ++y) {
    std::string row;
    for (int x = 0; x < bitmap.width(); ++x) {
      char letter = '?';
      for (const auto& [key, colour] : palette()) {
        if (colour == bitmap.getPixel32(x, y)) letter = key;
      }
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

class UINineSliceTest : public CoreTest {
 protected:
  rt::Ref<BkUI9SliceSprite> sprite(const std::string& id, double w, double h, BkUI9SliceSprite::Slices slices = {2, 2, 4, 4},
                                   int32_t tile = BkUI9SliceSprite::TILE_NONE) {
    return rt::make<BkUI9SliceSprite>(0, 0, source, display::Rectangle(0, 0, w, h), std::move(slices), tile, false, id);
  }
  static Rows picture(BkUI9SliceSprite& s) { return rowsOf(*s.graphic->bitmap); }

  rt::Ref<display::BitmapData> source = bitmapOf(kSource);
};

TEST_F(UINineSliceTest, CornersKeepTheirSizeAndEdgesStretchOrRepeat) {
  struct Case {
    const char* name;
    int32_t tile;
    Rows golden;
  };
  const Case cases[] = {
      {"stretched", BkUI9SliceSprite::TILE_NONE,
       {"AAbbbBBBCC", "AAbbbBBBCC", "DDeeeEEEFF", "DDeeeEEEFF", "ddeeeEEEff", "ddeeeEEEff", "GGHHHHHHII",
        "GGHHHHHHII"}},
      // The middle takes every tile bit, the sides only their own axis.
      {"repeated across", BkUI9SliceSprite::TILE_H,
       {"AAbBbBbBCC", "AAbBbBbBCC", "DDeEeEeEFF", "DDeEeEeEFF", "ddeEeEeEff", "ddeEeEeEff", "GGHHHHHHII",
        "GGHHHHHHII"}},
      {"repeated down", BkUI9SliceSprite::TILE_V,
       {"AAbbbBBBCC", "AAbbbBBBCC", "DDeeeEEEFF", "ddeeeEEEff", "DDeeeEEEFF", "ddeeeEEEff", "GGHHHHHHII",
        "GGHHHHHHII"}},
      {"repeated both ways", BkUI9SliceSprite::TILE_BOTH,
       {"AAbBbBbBCC", "AAbBbBbBCC", "DDeEeEeEFF", "ddeEeEeEff", "DDeEeEeEFF", "ddeEeEeEff", "GGHHHHHHII",
        "GGHHHHHHII"}},
  };
  for (const Case& c : cases) {
    auto s = sprite(std::string("grid-") + c.name, 10, 8, {2, 2, 4, 4}, c.tile);
    EXPECT_EQ(picture(*s), c.golden) << c.name;
    EXPECT_EQ(s->get_width(), 10) << c.name;
    EXPECT_EQ(s->get_height(), 8) << c.name;
  }
}

TEST_F(UINineSliceTest, SliceLinesThatCrossOrLeaveTheImageStillPaint) {
  struct Case {
    const char* name;
    double w, h;
    BkUI9SliceSprite::Slices slices;
    Rows golden;
  };
  const Case cases[] = {
      // Narrower than both corners: they overlap, the sections between are skipped.
      {"narrow", 3, 6, {2, 2, 4, 4}, {"ACC", "ACC", "DFF", "dff", "GII", "GII"}},
  };
  for (const Case& c : cases) {
    auto s = sprite(std::string("odd-") + c.name, c.w, c.h, c.slices);
    EXPECT_EQ(picture(*s), c.golden) << c.name;
  }
  // Lines beyond the image: the sections past it have no size and are
  // skipped; what the image has is still cut and stretched.
  auto beyond = sprite("odd-beyond", 8, 8, {2, 2, 9, 9});
  const Rows beyondRows = picture(*beyond);
  ASSERT_EQ(beyondRows.size(), 8u);
  EXPECT_EQ(beyondRows[0].substr(0, 4), "AAbB");
  EXPECT_EQ(beyondRows[2].substr(0, 3), "DDe");
  // Crossed lines (second before first) leave negative middle sections: no crash, corners still drawn.
  auto crossed = sprite("odd-crossed", 12, 12, {4, 4, 2, 2});
  const Rows rows = picture(*crossed);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].substr(0, 4), "AAbB");
  EXPECT_EQ(rows[11].substr(8), "HHII");
}

TEST_F(UINineSliceTest, SizesBelowOnePixelPaintOnePixel) {
  auto s = sprite("tiny", 10, 8);
  s->resize(0.5, 0);
  EXPECT_EQ(s->get_width(), 1);
  EXPECT_EQ(s->get_height(), 1);
  EXPECT_EQ(s->graphic->bitmap->width(), 1);
}

TEST_F(UINineSliceTest, SpritesAlikeShareOnePictureAndSectionsGoWithTheLastUse) {
  const int32_t before = BkUI9SliceSprite::bitmapsCreated;
  auto first = sprite("shared", 10, 8);
  EXPECT_EQ(BkUI9SliceSprite::bitmapsCreated - before, 9);
  auto second = sprite("shared", 10, 8);
  EXPECT_EQ(BkUI9SliceSprite::bitmapsCreated - before, 9);
  EXPECT_EQ(first->graphic, second->graphic);
  EXPECT_EQ(first->graphic->key.value_or(""), "shared_2,2,4,4_10x8_0_false");
  const std::string id = first->paintScale9_id;
  EXPECT_EQ(id, "shared_2,2,4,4_(x: 0 | y: 0 | w: 10 | h: 8)");
  EXPECT_TRUE(second->paintScale9_id.empty());
  ASSERT_TRUE(BkUI9SliceSprite::cacheCounter->count(id));
  EXPECT_EQ(BkUI9SliceSprite::cacheCounter->at(id).useCount, 1);
  const std::vector<std::string> sections = BkUI9SliceSprite::cacheCounter->at(id).subKeys;
  ASSERT_EQ(sections.size(), 9u);
  EXPECT_EQ(sections[0], "shared_0_0_2_2_");
  EXPECT_TRUE(BkUI9SliceSprite::sectionCache->count(sections[0]));

  // Painting at another size gives up the first arrangement: its record and sections go.
  first->resize(12, 8);
  EXPECT_FALSE(BkUI9SliceSprite::cacheCounter->count(id));
  EXPECT_FALSE(BkUI9SliceSprite::sectionCache->count(sections[4]));
  EXPECT_EQ(BkUI9SliceSprite::cacheCounter->at(first->paintScale9_id).useCount, 1);
  const std::string second_id = first->paintScale9_id;
  first->destroy();
  EXPECT_FALSE(BkUI9SliceSprite::cacheCounter->count(second_id));
  // Releasing what was never used changes nothing.
  second->noLongerUsingCachedID("nothing");
}

TEST_F(UINineSliceTest, ResizePointKeepsThatPointOfTheSpriteInPlace) {
  auto s = sprite("centred", 10, 8);
  s->set_resize_point(BkPoint::weak(0.5, 0.5));
  s->setPosition(100, 100);
  s->resize(30, 18);
  EXPECT_EQ(s->x, 90);
  EXPECT_EQ(s->y, 95);
}

TEST_F(UINineSliceTest, DefaultsAndRectanglesFromText) {
  auto chrome = rt::make<BkUI9SliceSprite>(0, 0, nullptr, display::Rectangle(0, 0, 30, 30));
  EXPECT_EQ(chrome->_asset_id, "brindlekit/brindlekit-ui/img/chrome.png");
  EXPECT_EQ(chrome->_slice9, (BkUI9SliceSprite::Slices{4, 4, 7, 7}));
  EXPECT_EQ(chrome->get_width(), 30);
  const auto rect = BkUI9SliceSprite::getRectFromString("1,2,30,40");
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->x, 1);
  EXPECT_EQ(rect->height, 40);
  EXPECT_EQ(BkUI9SliceSprite::getRectIntsFromString("1,x,3,4"), (BkUI9SliceSprite::Slices{1, 0, 3, 4}));
  EXPECT_FALSE(BkUI9SliceSprite::getRectFromString("1,2,3"));
  EXPECT_FALSE(BkUI9SliceSprite::getRectFromString("1,2,3,4,5"));
  // Deferred painting only sizes the sprite.
  auto late = rt::make<BkUI9SliceSprite>(0, 0, source, display::Rectangle(0, 0, 40, 20), BkUI9SliceSprite::Slices{2, 2, 4, 4},
                                         0, false, "late", -1, nullptr, BkUISprite::RESIZE_RATIO_Y, true);
  EXPECT_EQ(late->get_width(), 40);
  EXPECT_TRUE(late->paintScale9_id.empty());
}

}  // namespace
}  // namespace brindlekit::test
