/*
 * Draws on small canvases and reads single pixels back to check shapes, default styles and the
 * dirty flag, then checks the helpers that move sprites and objects. Probe pixels are chosen just
 * inside and just outside the expected edges.
 */
#include "brindlekit/util/BkSpriteUtil.h"

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/sprite/SpriteFixture.h"

namespace brindlekit::testing {
namespace {

class BkSpriteUtilTest : public SpriteFixture {};

TEST_F(BkSpriteUtilTest, ACircleWithDefaultsFillsTheFrameCentre) {
  auto s = canvas(40, 30);
  s->dirty = false;
  // With no arguments the centre is (20, 15) and the radius 15, half the shorter side. Pixel (20,
  // 1) lies 14 above the centre and is filled, (2, 15) lies 18 to the left and is not.
  BkSpriteUtil::drawCircle(*s);
  const auto& p = *s->graphic->bitmap;
  EXPECT_TRUE(s->dirty);
  EXPECT_EQ(p.getPixel32(20, 15), 0xFFFFFFFFu);
  EXPECT_EQ(p.getPixel32(20, 1), 0xFFFFFFFFu);   // radius 15 reaches near the top
  EXPECT_EQ(p.getPixel32(2, 15), 0u);            // but not the left edge
  EXPECT_EQ(p.getPixel32(1, 1), 0u);
}

TEST_F(BkSpriteUtilTest, LineStylesAreFilledInForTheCaller) {
  auto s = canvas(20, 20);
  // All fields start unset. drawLine writes its defaults into this very object, so a style used
  // again keeps them.
  LineStyle line;
  BkSpriteUtil::drawLine(*s, 0, 10, 20, 10, &line);
  EXPECT_EQ(line.thickness, 1);
  EXPECT_EQ(line.color, 0xFFFFFFFFu);
  EXPECT_EQ(line.pixelHinting, false);
  EXPECT_EQ(line.miterLimit, 3);
  const auto& pixels = *s->graphic->bitmap;
  // A line of thickness 1 at y = 10 lies on the border between rows 9 and 10. Combining both
  // pixels accepts either row.
  EXPECT_EQ(pixels.getPixel32(10, 9) | pixels.getPixel32(10, 10), 0xFFFFFFFFu);  // a white line across row 10
  EXPECT_EQ(pixels.getPixel32(10, 12), 0u);

  auto r = canvas(20, 20);
  LineStyle outline;
  // Thickness 2 around the edge at x = 4 reaches one pixel to each side, so column 3 is outline
  // and column 1 stays empty.
  outline.thickness = 2;
  BkSpriteUtil::drawRect(*r, 4, 4, 12, 12, 0xFFFFFFFF, &outline);
  EXPECT_FALSE(outline.color);  // the black default is not written back
  EXPECT_EQ(r->graphic->bitmap->getPixel32(10, 10), 0xFFFFFFFFu);
  EXPECT_EQ(r->graphic->bitmap->getPixel32(3, 10), 0xFF000000u);  // the outline, black by default
  EXPECT_EQ(r->graphic->bitmap->getPixel32(1, 10), 0u);
}

TEST_F(BkSpriteUtilTest, APolygonLeavesTheVertexListAsItWas) {
  auto s = canvas(20, 20);
  // The first corner is not repeated at the end, yet the whole square must be filled.
  std::vector<rt::Ref<BkPoint>> vertices = {BkPoint::get(2, 2), BkPoint::get(18, 2), BkPoint::get(18, 18),
                                            BkPoint::get(2, 18)};
  const auto copy = vertices;
  BkSpriteUtil::drawPolygon(*s, vertices, 0xFFFF0000);
  EXPECT_EQ(vertices, copy);
  EXPECT_EQ(s->graphic->bitmap->getPixel32(10, 10), 0xFFFF0000u);
  std::vector<rt::Ref<BkPoint>> none;
  BkSpriteUtil::drawPolygon(*s, none);  // nothing to draw
}

TEST_F(BkSpriteUtilTest, FillMarksDirtyOnlyForAnotherBitmap) {
  auto s = canvas(4, 4);
  s->dirty = false;
  BkSpriteUtil::fill(*s, 0xFF00FF00);
  EXPECT_EQ(s->graphic->bitmap->getPixel32(3, 3), 0xFF00FF00u);
  EXPECT_TRUE(s->dirty);
  // When framePixels is the very bitmap being filled, the dirty flag is left alone.
  s->framePixels = s->graphic->bitmap;
  s->dirty = false;
  BkSpriteUtil::fill(*s, 0xFF0000FF);
  EXPECT_FALSE(s->dirty);
}

TEST_F(BkSpriteUtilTest, BoundAndWrapKeepSpritesInTheGameArea) {
  BkG::width = 200;
  BkG::height = 100;
  auto s = canvas(40, 20);
  s->set_x(500);
  s->set_y(-30);
  BkSpriteUtil::bound(*s);
  // The right limit is 200 - 40 = 160, so that the whole sprite fits; the negative y is raised to
  // 0.
  EXPECT_EQ(s->x, 160);
  EXPECT_EQ(s->y, 0);
  // At -20 the sprite wraps to the right edge, x = 200, while at -19 it stays, so the left limit
  // is inclusive.
  s->set_x(-20);
  BkSpriteUtil::screenWrap(*s);
  EXPECT_EQ(s->x, 200);
  s->set_x(-19);
  BkSpriteUtil::screenWrap(*s);
  EXPECT_EQ(s->x, -19);
}

TEST_F(BkSpriteUtilTest, SpaceLaysObjectsOutInARow) {
  std::vector<rt::Ref<BkObject>> row;
  for (int i = 0; i < 3; ++i) row.push_back(canvas(10, 10));
  row[1]->set_y(77);
  // The final true adds each object's width to the gap, so the step is 10 + 2 = 12 and x runs 5,
  // 17, 29. Without a vertical gap the start y of 6 is not applied, not even to the first object.
  BkSpriteUtil::space(row, 5, 6, 2.0, std::nullopt, true);
  EXPECT_EQ(row[0]->x, 5);
  EXPECT_EQ(row[1]->x, 17);
  EXPECT_EQ(row[2]->x, 29);
  EXPECT_EQ(row[0]->y, 0);   // no vertical spacing: each keeps its own y
  EXPECT_EQ(row[1]->y, 77);
}

}  // namespace
}  // namespace brindlekit::testing
