#include <cmath>

#include "CameraFixture.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/system/BkBGSprite.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"

namespace brindlekit::camera_test {
namespace {

class BkSpriteCameraDrawTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    BkG::cameras->reset();
  }
  void TearDown() override {
    for (auto& s : sprites_) s->destroy();
    sprites_.clear();
    CameraFixture::TearDown();
  }
  // A sprite showing a plain w x h graphic.
  rt::Ref<BkSprite> sprite(double x, double y, int32_t w = 100, int32_t h = 100) {
    auto s = rt::make<BkSprite>(x, y, graphic(w, h));
    sprites_.push_back(s);
    return s;
  }
  // The one quad the main camera holds: a, b, c, d, tx, ty.
  static std::vector<double> drawnMatrix(const BkCamera& cam) {
    if (!cam._headTiles) return {};
    return cam._headTiles->transforms->items();
  }

 private:
  std::vector<rt::Ref<BkSprite>> sprites_;
};

TEST_F(BkSpriteCameraDrawTest, OnScreenBoxHoldsTheFrameUnderAnyRotation) {
  struct Row {
    const char* what;
    double angle, originX, originY, scaleX, baked;
    double boxX, boxY, boxSize;  // box relative to the sprite's top-left; size 0: the plain frame box
  };
  const double r50 = 50 * 1.41421356237;
  const double r100 = 100 * 1.41421356237;
  const Row rows[] = {
      {"unrotated", 0, 50, 50, 1, 0, 0, 0, 0},
      {"turned about the centre", 45, 50, 50, 1, 0, 50 - r50, 50 - r50, 2 * r50},
      {"turned about the corner", 45, 0, 0, 1, 0, -r100, -r100, 2 * r100},
      {"mirrored counts as scaled", 0, 50, 50, -1, 0, 50 - r50, 50 - r50, 2 * r50},
      {"pre-rotated frames use the plain box", 45, 50, 50, 1, 22.5, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto s = sprite(300, 200);
    s->set_angle(row.angle);
    s->origin->set(row.originX, row.originY);
    s->scale->set(row.scaleX, 1);
    s->bakedRotationAngle = row.baked;
    EXPECT_TRUE(BkG::camera->spriteOnScreen(*s));
    EXPECT_NEAR(s->_point->x(), 300 + row.boxX, 1e-9);
    EXPECT_NEAR(s->_point->y(), 200 + row.boxY, 1e-9);
  }
  // Culling is strict: a box ending exactly at the left edge is off screen.
  auto edge = sprite(-100, 0);
  EXPECT_FALSE(BkG::camera->spriteOnScreen(*edge));
  edge->x = -99.5;
  EXPECT_TRUE(BkG::camera->spriteOnScreen(*edge));
  // Scroll moves the box by the scroll factor.
  edge->scrollFactor->set(0, 0);
  BkG::camera->scroll->set(5000, 0);
  EXPECT_TRUE(BkG::camera->spriteOnScreen(*edge));
}

TEST_F(BkSpriteCameraDrawTest, MatrixIsOriginScaleRotationThenScreenPosition) {
  auto s = sprite(100, 50, 40, 20);
  s->origin->set(20, 10);
  s->offset->set(5, 5);
  s->scale->set(2, 3);
  s->set_angle(90);
  BkG::camera->scroll->set(10, 0);
  s->draw();
  const std::vector<double> m = drawnMatrix(*BkG::camera);
  ASSERT_EQ(m.size(), 6u);
  // Rotating (2, 0, 0, 3) by 90 degrees clockwise.
  EXPECT_NEAR(m[0], 0, 1e-12);
  EXPECT_NEAR(m[1], 2, 1e-12);
  EXPECT_NEAR(m[2], -3, 1e-12);
  EXPECT_NEAR(m[3], 0, 1e-12);
  // The origin (20, 10) of the frame lands on screen position - offset + origin.
  const double ox = 100 - 10 - 5 + 20, oy = 50 - 5 + 10;
  EXPECT_NEAR(m[0] * 20 + m[2] * 10 + m[4], ox, 1e-9);
  EXPECT_NEAR(m[1] * 20 + m[3] * 10 + m[5], oy, 1e-9);
}

TEST_F(BkSpriteCameraDrawTest, PixelPerfectSpritesSnapToWholePixels) {
  for (bool perfect : {true, false}) {
    auto s = sprite(10.7, 3.2, 8, 8);
    s->origin->set(0, 0);
    s->pixelPerfectPosition = false;
    s->set_pixelPerfectRender(perfect);
    BkG::camera->clearDrawStack();
    s->draw();
    const std::vector<double> m = drawnMatrix(*BkG::camera);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[4], perfect ? 10 : 10.7);
    EXPECT_EQ(m[5], perfect ? 3 : 3.2);
  }
}

TEST_F(BkSpriteCameraDrawTest, OnlyVisibleCamerasThatShowTheSpriteGetIt) {
  auto hidden = rt::make<BkCamera>();
  auto second = rt::make<BkCamera>();
  BkG::cameras->add(hidden);
  BkG::cameras->add(second);
  hidden->set_visible(false);
  auto s = sprite(100, 100);
  s->draw();
  EXPECT_TRUE(BkG::camera->_headTiles);
  EXPECT_FALSE(hidden->_headTiles);
  ASSERT_TRUE(second->_headTiles);
  EXPECT_EQ(second->_headTiles->numQuads(), 1);

  second->scroll->set(5000, 0);  // off this camera only
  BkG::camera->clearDrawStack();
  second->clearDrawStack();
  s->draw();
  EXPECT_TRUE(BkG::camera->_headTiles);
  EXPECT_FALSE(second->_headTiles);

  BkG::camera->clearDrawStack();
  s->set_alpha(0);
  s->draw();
  EXPECT_FALSE(BkG::camera->_headTiles);
}

// A sprite that answers the camera's questions its own way.
class CustomDrawSprite : public BkSprite {
 public:
  using BkSprite::BkSprite;
  bool isOnScreen(BkCamera* camera) override { return !hide && BkSprite::isOnScreen(camera); }
  void drawComplex(BkCamera* camera) override {
    ++complexDraws;
    if (!skipDrawing) BkSprite::drawComplex(camera);
  }
  bool hide = false;
  bool skipDrawing = false;
  int complexDraws = 0;
};

TEST_F(BkSpriteCameraDrawTest, SubclassesDecideVisibilityAndTheirOwnTransformPath) {
  auto s = rt::make<CustomDrawSprite>(100, 100, graphic(100, 100));
  EXPECT_FALSE(s->isSimpleRender(BkG::camera.get()));  // tile mode never copies plainly
  s->draw();
  EXPECT_EQ(s->complexDraws, 1);
  EXPECT_TRUE(BkG::camera->_headTiles);

  BkG::camera->clearDrawStack();
  s->hide = true;
  s->draw();
  EXPECT_EQ(s->complexDraws, 1);
  EXPECT_FALSE(BkG::camera->_headTiles);

  s->hide = false;
  s->skipDrawing = true;
  s->draw();
  EXPECT_EQ(s->complexDraws, 2);
  EXPECT_FALSE(BkG::camera->_headTiles);
  s->destroy();
}

TEST_F(BkSpriteCameraDrawTest, ASubStateBackgroundLiesOverTheParentScreen) {
  auto parent = rt::make<BkState>();
  parent->persistentDraw = true;
  auto below = sprite(10, 10);
  parent->add(below);
  auto sub = rt::make<BkSubState>(0x80FF0000u);
  ASSERT_TRUE(sub->_bgSprite);
  EXPECT_EQ(sub->_bgSprite->get_pixels()->getPixel32(0, 0), 0x80FF0000u);
  parent->openSubState(sub);
  parent->tryUpdate(0);
  ASSERT_EQ(parent->subState, sub);

  parent->draw();
  // Two items in drawing order: the parent's sprite, then the background,
  // which stretches its one pixel over the whole view.
  std::vector<const BkGraphic*> order;
  for (BkDrawBaseItem* item = BkG::camera->_headOfDrawStack; item; item = item->next) {
    order.push_back(item->graphics.get());
  }
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], below->graphic.get());
  EXPECT_EQ(order[1], sub->_bgSprite->graphic.get());
  const std::vector<double> stretch = {1280, 0, 0, 720, 0, 0};
  auto* background = static_cast<BkDrawQuadsItem*>(BkG::camera->_headOfDrawStack->next);
  EXPECT_EQ(background->transforms->items(), stretch);

  // A recoloured background recolours its pixel; a transparent one draws nothing.
  sub->set_bgColor(0x00000000u);
  BkG::camera->clearDrawStack();
  parent->draw();
  EXPECT_EQ(BkG::camera->_headOfDrawStack->next, nullptr);
  parent->closeSubState();
  parent->tryUpdate(0);
  parent->destroy();
}

TEST_F(BkSpriteCameraDrawTest, TintedSpritesOfOneTextureShareAnItem) {
  auto g = graphic(16, 16);
  std::vector<rt::Ref<BkSprite>> batch;
  for (int i = 0; i < 3; ++i) {
    auto s = rt::make<BkSprite>(i * 20.0, 0, g);
    s->set_color(i == 0 ? 0xFF0000u : 0x00FF00u);
    batch.push_back(s);
  }
  for (auto& s : batch) s->draw();
  ASSERT_TRUE(BkG::camera->_headTiles);
  EXPECT_FALSE(BkG::camera->_headTiles->nextTyped);
  EXPECT_EQ(BkG::camera->_headTiles->numQuads(), 3);
  EXPECT_TRUE(BkG::camera->_headTiles->colored);
  for (auto& s : batch) s->destroy();
}

}  // namespace
}  // namespace brindlekit::camera_test
