/*
 * Checks which cameras draw a sprite and what numbers each camera then holds: culling box,
 * transform matrix, batch membership and colouring. A test sets up a sprite, usually calls draw(),
 * and reads the result from the camera's draw stack or from the sprite's scratch fields. Several
 * tests draw the same set-up along two routes and compare snapshots bit for bit, so the code that
 * draws a plain sprite in one run must agree exactly with the virtual calls and with drawPixels.
 * Quads stay on a camera until clearDrawStack(), so a test that draws again clears first whenever
 * it needs to see the new quads alone.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "CameraFixture.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/system/BkBGSprite.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"

namespace brindlekit::camera_test {
namespace {

class BkSpriteCameraDrawTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    // Runs after the base set-up, which fills in the game size and zoom the cameras depend on. The
    // tests then use BkG::camera as the main camera.
    BkG::cameras->reset();
  }
  void TearDown() override {
    // Sprites go first, while the cameras and graphics they were drawn with still exist; the base
    // tear-down destroys those.
    for (auto& s : sprites_) s->destroy();
    sprites_.clear();
    CameraFixture::TearDown();
  }
  // A sprite showing a plain w x h graphic.
  rt::Ref<BkSprite> sprite(double x, double y, int32_t w = 100, int32_t h = 100) {
    // Each call makes a new graphic, so two sprites from here differ in texture. Tests about
    // sharing a batch build their sprites from one graphic instead.
    auto s = rt::make<BkSprite>(x, y, graphic(w, h));
    sprites_.push_back(s);
    return s;
  }
  // The one quad the main camera holds: a, b, c, d, tx, ty.
  static std::vector<double> drawnMatrix(const BkCamera& cam) {
    // With nothing drawn the result is empty, so a test asserting six numbers fails cleanly
    // instead of reading through null.
    if (!cam._headTiles) return {};
    // Returns the transforms of the whole first item, six numbers per quad. It is a single matrix
    // only if one quad was drawn since the last clear.
    return cam._headTiles->transforms->items();
  }

 private:
  // Holds only what sprite() made. A test that calls rt::make itself has to destroy its sprites
  // itself.
  std::vector<rt::Ref<BkSprite>> sprites_;
};

// A turned or scaled sprite is culled by a square centred on its origin, whose half side is the
// distance from the origin to the farthest frame corner. That square contains the frame at any
// angle, so the box does not depend on which angle it is.
TEST_F(BkSpriteCameraDrawTest, OnScreenBoxHoldsTheFrameUnderAnyRotation) {
  struct Row {
    const char* what;
    double angle, originX, originY, scaleX, baked;
    double boxX, boxY, boxSize;  // box relative to the sprite's top-left; size 0: the plain frame box
  };
  // For a 100 x 100 frame the farthest corner is 50 * sqrt(2) = 70.71 from the centre and 141.42
  // from a corner. Turned about the centre, the box of the sprite at x 300 therefore starts at 300
  // + 50 - 70.71 = 279.29.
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
    // spriteOnScreen leaves the box's top-left corner in the sprite's scratch point, which is how
    // the box can be read after the call.
    EXPECT_NEAR(s->_point->x(), 300 + row.boxX, 1e-9);
    EXPECT_NEAR(s->_point->y(), 200 + row.boxY, 1e-9);
  }
  // Culling is strict: a box ending exactly at the left edge is off screen.
  auto edge = sprite(-100, 0);
  // The sprite is 100 wide, so at x -100 its right edge is exactly 0 and it is culled; at -99.5
  // half a pixel reaches into view.
  EXPECT_FALSE(BkG::camera->spriteOnScreen(*edge));
  edge->x = -99.5;
  EXPECT_TRUE(BkG::camera->spriteOnScreen(*edge));
  // Scroll moves the box by the scroll factor.
  edge->scrollFactor->set(0, 0);
  // With a factor of 0 the scroll is multiplied away and the box stays at -99.5. With a factor of
  // 1 it would be at -5099.5, far off screen.
  BkG::camera->scroll->set(5000, 0);
  EXPECT_TRUE(BkG::camera->spriteOnScreen(*edge));
}

// Uses a different value for each input, so that a swapped order of origin, scale, rotation and
// translation changes the numbers.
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
  // With a = 2 and d = 3, a quarter turn moves the x scale into b (2 * sin 90) and the y scale
  // into c (-3 * sin 90). The tolerance is there because the cosine of 90 degrees need not come
  // out as exactly 0.
  EXPECT_NEAR(m[1], 2, 1e-12);
  EXPECT_NEAR(m[2], -3, 1e-12);
  EXPECT_NEAR(m[3], 0, 1e-12);
  // The origin (20, 10) of the frame lands on screen position - offset + origin.
  const double ox = 100 - 10 - 5 + 20, oy = 50 - 5 + 10;
  // Here ox is 105 and oy is 55. The matrix maps the origin to (-3 * 10 + tx, 2 * 20 + ty), so the
  // expected translation is tx = 135 and ty = 15.
  EXPECT_NEAR(m[0] * 20 + m[2] * 10 + m[4], ox, 1e-9);
  EXPECT_NEAR(m[1] * 20 + m[3] * 10 + m[5], oy, 1e-9);
}

TEST_F(BkSpriteCameraDrawTest, PixelPerfectSpritesSnapToWholePixels) {
  for (bool perfect : {true, false}) {
    auto s = sprite(10.7, 3.2, 8, 8);
    s->origin->set(0, 0);
    // Position snapping is switched off so that any rounding seen comes from the render setting
    // alone.
    s->pixelPerfectPosition = false;
    s->set_pixelPerfectRender(perfect);
    BkG::camera->clearDrawStack();
    s->draw();
    const std::vector<double> m = drawnMatrix(*BkG::camera);
    ASSERT_EQ(m.size(), 6u);
    // An exact comparison works because the origin is 0 and the scale 1, which leaves the position
    // untouched by other arithmetic. Snapping drops the fraction: 10.7 becomes 10, not 11.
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
  // An assertion rather than an expectation, since the next line reads through the pointer.
  ASSERT_TRUE(second->_headTiles);
  EXPECT_EQ(second->_headTiles->numQuads(), 1);

  second->scroll->set(5000, 0);  // off this camera only
  // Both stacks must be emptied, or the quads of the first draw would still be there and hide
  // whether the second camera was skipped.
  BkG::camera->clearDrawStack();
  second->clearDrawStack();
  s->draw();
  EXPECT_TRUE(BkG::camera->_headTiles);
  EXPECT_FALSE(second->_headTiles);

  BkG::camera->clearDrawStack();
  // A fully transparent sprite adds no quad even though it lies within the main camera's view.
  s->set_alpha(0);
  s->draw();
  EXPECT_FALSE(BkG::camera->_headTiles);
}

// A sprite that answers the camera's questions its own way.
class CustomDrawSprite : public BkSprite {
 public:
  using BkSprite::BkSprite;
  // The flag is tested first, so a hidden sprite is refused without the base class being asked
  // about its position.
  bool isOnScreen(BkCamera* camera) override { return !hide && BkSprite::isOnScreen(camera); }
  // Counts before deciding whether to draw, so a test can tell "was asked to draw" from "left a
  // quad behind".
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
  // The count stays at 1: a sprite that answers "not on screen" does not reach the transform step.
  EXPECT_EQ(s->complexDraws, 1);
  EXPECT_FALSE(BkG::camera->_headTiles);

  s->hide = false;
  s->skipDrawing = true;
  s->draw();
  // The count rises but no quad appears, which shows that the quad comes from the base drawComplex
  // and not from the code that calls it.
  EXPECT_EQ(s->complexDraws, 2);
  EXPECT_FALSE(BkG::camera->_headTiles);
  s->destroy();
}

// Follows a sub-state through opening, drawing, recolouring and closing. Both opening and closing
// are followed by tryUpdate(0) before the test relies on the result.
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
  // Items are told apart by their graphic's address, which works because the parent's sprite and
  // the background each have a graphic of their own.
  for (BkDrawBaseItem* item = BkG::camera->_headOfDrawStack; item; item = item->next) {
    order.push_back(item->graphics.get());
  }
  // Must hold before the indexing below and before the head item's next is read as the background.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], below->graphic.get());
  EXPECT_EQ(order[1], sub->_bgSprite->graphic.get());
  // A one-pixel graphic scaled by 1280 and 720 with no translation covers the game size exactly.
  const std::vector<double> stretch = {1280, 0, 0, 720, 0, 0};
  auto* background = static_cast<BkDrawQuadsItem*>(BkG::camera->_headOfDrawStack->next);
  EXPECT_EQ(background->transforms->items(), stretch);

  // A recoloured background recolours its pixel; a transparent one draws nothing.
  sub->set_bgColor(0x00000000u);
  BkG::camera->clearDrawStack();
  parent->draw();
  // The head is still the parent's sprite; only the background after it has gone.
  EXPECT_EQ(BkG::camera->_headOfDrawStack->next, nullptr);
  parent->closeSubState();
  parent->tryUpdate(0);
  parent->destroy();
}

// Tint is stored per quad, so red and green sprites can share one item. What splits a batch is
// going between tinted and untinted, not a change of tint.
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
  // No second item of this type follows, so the three quads counted next are all in the first one.
  EXPECT_FALSE(BkG::camera->_headTiles->nextTyped);
  EXPECT_EQ(BkG::camera->_headTiles->numQuads(), 3);
  EXPECT_TRUE(BkG::camera->_headTiles->colored);
  for (auto& s : batch) s->destroy();
}

TEST_F(BkSpriteCameraDrawTest, TheDrawnFrameIsMirroredAsTheSpriteIsFlipped) {
  // The frame's own flip is part of its placement already; the sprite's
  // flip mirrors the frame within its box.
  struct Row {
    bool spriteX, spriteY, frameX, frameY;
  };
  const Row rows[] = {{false, false, false, false}, {true, false, false, false}, {false, true, false, false},
                      {true, true, false, false},   {false, false, true, true},  {true, false, true, false},
                      {false, true, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.spriteX << row.spriteY << row.frameX << row.frameY);
    BkG::camera->clearDrawStack();
    auto s = sprite(100, 50, 40, 24);
    s->set_flipX(row.spriteX);
    s->set_flipY(row.spriteY);
    // The frame's flags are set directly and should leave the matrix as it is. Each row has its
    // own graphic, so this cannot carry over to the next row.
    s->_frame->flipX = row.frameX;
    s->_frame->flipY = row.frameY;
    s->draw();
    // Mirroring negates an axis, so the translation moves to the far side to keep the box in
    // place: 100 + 40 = 140 across and 50 + 24 = 74 down.
    EXPECT_EQ(drawnMatrix(*BkG::camera), (std::vector<double>{row.spriteX ? -1.0 : 1.0, 0, 0, row.spriteY ? -1.0 : 1.0,
                                                              row.spriteX ? 140.0 : 100.0, row.spriteY ? 74.0 : 50.0}));
  }
}

// The engine's own sprite class with nothing changed: it answers the camera's
// questions through the virtual calls one by one (and counts them), where a
// plain sprite is drawn in one run.
class RoutedSprite : public BkSprite {
 public:
  using BkSprite::BkSprite;
  // These overrides change nothing but a counter. Any difference from a plain sprite then comes
  // from the drawing route itself.
  bool isOnScreen(BkCamera* camera) override {
    ++onScreenQuestions;
    return BkSprite::isOnScreen(camera);
  }
  rt::Ref<BkPoint> getScreenPosition(rt::Ref<BkPoint> point, BkCamera* camera) override {
    ++positionQuestions;
    return BkSprite::getScreenPosition(std::move(point), camera);
  }
  void drawComplex(BkCamera* camera) override {
    ++complexDraws;
    BkSprite::drawComplex(camera);
  }
  int onScreenQuestions = 0;
  int positionQuestions = 0;
  int complexDraws = 0;
};

// Everything a draw leaves behind, as bits: the sprite's scratch point,
// matrix and cached angle, and every number and setting of every camera's items.
std::vector<uint64_t> drawnState(const BkSprite& s, const std::vector<BkCamera*>& cams) {
  std::vector<uint64_t> out;
  // Comparing bits is stricter than comparing doubles: -0.0 and 0.0 count as different, while a
  // NaN equals another with the same bits. Rows with NaN inputs could not be compared by value.
  auto put = [&](double value) { out.push_back(std::bit_cast<uint64_t>(value)); };
  put(s._point->x());
  put(s._point->y());
  for (double v : {s._matrix.a, s._matrix.b, s._matrix.c, s._matrix.d, s._matrix.tx, s._matrix.ty}) put(v);
  put(s._sinAngle);
  put(s._cosAngle);
  out.push_back(s._angleChanged);
  for (const BkCamera* cam : cams) {
    // Marks where a camera's part begins, so that a quad on one camera cannot pass for the same
    // quad on the next.
    out.push_back(0xCA11u);
    for (BkDrawBaseItem* base = cam->_headOfDrawStack; base; base = base->next) {
      // Relies on the stack holding quad items only, which is what the sprites drawn here produce.
      auto* item = static_cast<BkDrawQuadsItem*>(base);
      out.push_back(reinterpret_cast<uintptr_t>(item->graphics.get()));
      out.push_back(reinterpret_cast<uintptr_t>(item->shader.get()));
      // Packs three flags into one number: tinted and smoothed without colour offsets gives 4 + 0
      // + 1 = 5.
      out.push_back(item->colored * 4 + item->hasColorOffsets * 2 + item->antialiasing);
      out.push_back(uint64_t(item->blending));
      for (const auto* list : {&item->rects, &item->transforms, &item->alphas, &item->colorMultipliers,
                               &item->colorOffsets}) {
        // A list that was not made is recorded as all ones and an empty one as 0. The length also
        // keeps numbers from sliding unnoticed from one list into the next.
        out.push_back(*list ? (*list)->length() : ~uint64_t{0});
        if (*list) {
          for (double v : (*list)->items()) put(v);
        }
      }
    }
  }
  return out;
}

// Each row is set up twice on the same graphic, once as a plain sprite and once as a RoutedSprite,
// and the two snapshots must match in every bit.
TEST_F(BkSpriteCameraDrawTest, PlainSpritesDrawToTheSameBitsAsTheVirtualRoute) {
  auto side = camera(400, 300);
  BkG::cameras->add(side);
  auto hidden = camera(400, 300);
  BkG::cameras->add(hidden);
  hidden->set_visible(false);
  // Raw pointers are enough, as the camera references outlive the loops. The hidden camera is
  // included so that a quad wrongly added there by one route would show up.
  const std::vector<BkCamera*> cams = {BkG::camera.get(), side.get(), hidden.get()};
  auto g = graphic(40, 24);
  auto shader = rt::make<BkGraphicsShader>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* what;
    std::function<void(BkSprite&)> setUp;
  };
  const Row rows[] = {
      {"unrotated at a fraction", [](BkSprite& s) { s.x = 100.25; s.y = 50.5; }},
      {"turned, scaled down and tinted",
       [](BkSprite& s) { s.set_angle(33.3); s.scale->set(0.125, 0.125); s.set_color(0x80C040u); }},
      {"mirrored about an origin off centre",
       [](BkSprite& s) { s.scale->set(-1.5, 2); s.origin->set(3.7, -8.1); s.set_angle(-271.9); }},
      {"offset and scroll factor under a scrolled camera",
       [&](BkSprite& s) {
         s.x = 100.1;
         s.y = 0.3;
         s.offset->set(1.0 / 3, -2.0 / 7);
         s.origin->set(0.7, 1.0 / 7);
         s.scrollFactor->set(0.5, 2);
         // On the main camera the sprite lies at 100.1 - 13.7 * 0.5 = 93.25 across and 0.3 + 4.2 *
         // 2 = 8.7 down, before its offset. Fractions that binary cannot hold exactly make a
         // different order of operations visible in the last bits.
         BkG::camera->scroll->set(13.7, -4.2);
         side->scroll->set(-301.3, 17);
       }},
      {"whole pixels: position off, render on",
       [](BkSprite& s) { s.x = 10.7; s.y = -3.2; s.pixelPerfectPosition = false; s.set_pixelPerfectRender(true); }},
      {"whole pixels: position on, camera renders plainly",
       [](BkSprite& s) { s.pixelPerfectPosition = true; s.x = -10.7; s.y = 3.5; s.set_angle(12); }},
      {"pixel-perfect camera", [](BkSprite& s) { BkG::camera->pixelPerfectRender = true; s.x = 7.9; s.set_angle(1); }},
      {"flipped sprite", [](BkSprite& s) { s.set_flipX(true); s.set_flipY(true); s.set_angle(45); }},
      {"flipped frame", [](BkSprite& s) { s._frame->flipX = true; s.set_angle(5); }},
      {"frame without its placement made",
       [](BkSprite& s) { s._frame->tileMatrix.reset(); s.scale->set(3, 1); }},
      {"pre-rotated frames are not turned", [](BkSprite& s) { s.bakedRotationAngle = 22.5; s.set_angle(67.5); }},
      {"negative zero angle", [](BkSprite& s) { s.set_angle(-0.0); s.scale->set(2, 2); }},
      {"NaN angle", [&](BkSprite& s) { s.set_angle(nan); }},
      {"huge angle", [](BkSprite& s) { s.set_angle(1e300); }},
      {"NaN position", [&](BkSprite& s) { s.x = nan; }},
      {"across the left edge", [](BkSprite& s) { s.x = -30; s.set_angle(90); }},
      {"off the main camera only", [](BkSprite& s) { s.x = 900; s.y = 100; }},
      {"off every camera", [](BkSprite& s) { s.x = -5000; s.set_angle(10); }},
      {"unrotated box exactly at the edge", [](BkSprite& s) { s.x = -40; s.y = 0; }},
      {"colour offsets and alpha",
       [](BkSprite& s) { s.setColorTransform(0.5, 1, 2, 0.25, 10, -20, 30, 40); s.set_angle(3); }},
      {"own shader, blend and smoothing",
       [&](BkSprite& s) {
         // Both routes get the same shader object, because the snapshot compares its address.
         s.shader = shader;
         s.blend = display::BlendMode::Add;
         s.antialiasing = true;
       }},
      {"cached angle reused", [](BkSprite& s) { s.set_angle(20); s._angleChanged = false; s._sinAngle = 0.5; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::vector<uint64_t>> results;
    for (bool routed : {false, true}) {
      // Rows may scroll a camera or make it pixel-perfect, so these settings are put back before
      // each pass; otherwise one row would alter the next.
      for (BkCamera* cam : cams) {
        cam->clearDrawStack();
        cam->scroll->set(0, 0);
        cam->pixelPerfectRender = false;
      }
      rt::Ref<BkSprite> s = routed ? rt::Ref<BkSprite>(rt::make<RoutedSprite>(0, 0, g)) : rt::make<BkSprite>(0, 0, g);
      row.setUp(*s);
      // Drawn twice: the second draw starts from what the first left behind.
      s->draw();
      s->draw();
      results.push_back(drawnState(*s, cams));
      if (routed) {
        // The subclass saw every question on both visible cameras, twice.
        auto& r = static_cast<RoutedSprite&>(*s);
        // Two draws on two visible cameras make four questions, whether or not the sprite is in
        // view. The hidden camera asks none.
        EXPECT_EQ(r.onScreenQuestions, 4);
        // The position is asked for once per actual drawing, so both counts are 0 for a sprite
        // that is off every camera.
        EXPECT_EQ(r.positionQuestions, r.complexDraws);
      }
      s->destroy();
    }
    // The first result is the plain sprite's, the second the routed one's.
    EXPECT_EQ(results[0], results[1]);
  }
}

// A game's own shader class on top of the engine's.
class GameTileShader : public BkGraphicsShader {};

// Checks batching twice over: the number of items against a figure worked out by hand, and the
// items themselves against those from calling drawPixels directly.
TEST_F(BkSpriteCameraDrawTest, SpritesJoinOrStartBatchesExactlyAsDrawPixelsDoes) {
  auto g = graphic(40, 24);
  auto other = graphic(16, 16);
  auto engineShader = rt::make<BkGraphicsShader>();
  auto gameShader = rt::make<GameTileShader>();
  auto notForTiles = rt::make<display::GraphicsShader>();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  using SetUp = std::function<void(BkSprite&)>;
  const SetUp plain = [](BkSprite&) {};
  const SetUp tinted = [](BkSprite& s) { s.set_color(0x80C040u); };
  const SetUp faded = [](BkSprite& s) { s.set_alpha(0.5); };
  const SetUp offsets = [](BkSprite& s) { s.setColorTransform(1, 1, 1, 1, 10, 0, 0, 0); };
  // Has a multiplier other than 1 as well as an offset, so beside a merely tinted sprite only the
  // presence of offsets differs.
  const SetUp tintedWithOffsets = [](BkSprite& s) { s.setColorTransform(0.5, 1, 1, 1, 0, 0, -20, 0); };
  const SetUp nanRed = [=](BkSprite& s) { s.colorTransform.redMultiplier = nan; };
  const SetUp additive = [](BkSprite& s) { s.blend = display::BlendMode::Add; };
  const SetUp smooth = [](BkSprite& s) { s.antialiasing = true; };
  const SetUp ownShader = [&](BkSprite& s) { s.shader = engineShader; };
  const SetUp gamesShader = [&](BkSprite& s) { s.shader = gameShader; };
  const SetUp shaderNotForTiles = [&](BkSprite& s) { s.shader = notForTiles; };
  const SetUp otherTexture = [&](BkSprite& s) { s.loadGraphic(other); };
  struct Row {
    const char* what;
    std::vector<SetUp> sprites;  // drawn in this order
    std::size_t batches;
  };
  // A sprite can join only the latest item, which keeps the drawing order. So plain, other, plain
  // gives three batches although the first and last would match. In the shader row the two
  // engine-shader sprites share one, the game's shader has its own, and the unusable shader counts
  // as none and joins the plain sprite.
  const std::vector<Row> rows = {
      {"untinted, tinted, untinted", {plain, tinted, tinted, plain}, 3},
      {"alpha alone joins", {plain, faded, plain}, 1},
      {"colour offsets", {tinted, offsets, offsets, tinted}, 3},
      {"colour offsets alone", {tinted, tintedWithOffsets, tintedWithOffsets, tinted}, 3},
      {"a NaN multiplier colours the quad", {plain, nanRed, plain}, 3},
      {"blend and smoothing", {plain, additive, smooth, smooth, plain}, 4},
      {"the engine's shader, a game's, and one the tiles cannot use",
       {ownShader, ownShader, gamesShader, shaderNotForTiles, plain}, 3},
      {"another texture in between", {plain, otherTexture, plain}, 3},
  };
  BkCamera& cam = *BkG::camera;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<rt::Ref<BkSprite>> sprites;
    for (const SetUp& setUp : row.sprites) {
      // The size is read before the sprite is added, so it serves as the index: positions 10, 40,
      // 70 and angles 0, 5, 10.
      auto s = rt::make<BkSprite>(10 + 30.0 * double(sprites.size()), 20, g);
      s->set_angle(5 * double(sprites.size()));
      setUp(*s);
      sprites.push_back(s);
    }
    cam.clearDrawStack();
    for (auto& s : sprites) s->draw();
    std::size_t batches = 0;
    for (BkDrawBaseItem* item = cam._headOfDrawStack; item; item = item->next) ++batches;
    EXPECT_EQ(batches, row.batches);
    // The sprites' own state is the same in both (they are not drawn again).
    const std::vector<uint64_t> drawn = drawnState(*sprites.front(), {&cam});

    // The general route: drawPixels with what each sprite left behind.
    cam.clearDrawStack();
    // Works only after the sprites have been drawn and before they are destroyed, since it reuses
    // the frame and matrix each one still holds.
    for (auto& s : sprites) {
      // The cast gives null both for a sprite without a shader and for one whose shader is of
      // another class, so those two end up in the same batch.
      auto* shader = dynamic_cast<BkGraphicsShader*>(s->shader.get());
      cam.drawPixels(s->_frame.get(), nullptr, s->_matrix, &s->colorTransform, s->blend, s->antialiasing,
                     rt::Ref<BkGraphicsShader>(shader));
    }
    EXPECT_EQ(drawn, drawnState(*sprites.front(), {&cam}));
    for (auto& s : sprites) s->destroy();
  }
  cam.clearDrawStack();
}

// Compares the snapping of both routes for signed zero, for fractions of either sign, and around
// and far beyond the limits of a 32-bit integer.
TEST_F(BkSpriteCameraDrawTest, WholePixelPositionsSnapAsTheVirtualRouteDoesAcrossTheIntegerRange) {
  auto g = graphic(40, 24);
  // 2147483647 is the largest 32-bit integer and -2147483648 the smallest, so the values step just
  // over each limit. The last is above 2^52, where doubles have no fractional part left.
  const double values[] = {-0.0,          -0.5,          0.5,           -2.75,          2.75,
                           2147483647.5,  2147483648.0,  2147483648.5,  -2147483648.0,  -2147483648.5,
                           -2147483649.0, 1e15 + 0.5,    -1e15 - 0.5,   4503599627370497.0};
  for (double value : values) {
    SCOPED_TRACE(value);
    std::vector<std::vector<uint64_t>> results;
    for (bool routed : {false, true}) {
      BkG::camera->clearDrawStack();
      rt::Ref<BkSprite> s = routed ? rt::Ref<BkSprite>(rt::make<RoutedSprite>(0, 0, g)) : rt::make<BkSprite>(0, 0, g);
      s->pixelPerfectPosition = true;
      s->x = value;
      s->y = -value;
      // Scrolled so that the sprite shows 100 pixels in from the corner.
      BkG::camera->scroll->set(value - 100, -value - 100);
      s->draw();
      // Guards against two empty snapshots agreeing with each other.
      EXPECT_TRUE(BkG::camera->_headTiles);
      results.push_back(drawnState(*s, {BkG::camera.get()}));
      s->destroy();
    }
    EXPECT_EQ(results[0], results[1]);
  }
  BkG::camera->clearDrawStack();
}

// An animation's mirroring is combined with the sprite's own flags, and a sprite given the
// combined flags directly must produce the same bits.
TEST_F(BkSpriteCameraDrawTest, MirroringByAnAnimationDrawsAsTheSameMirroringByTheFlags) {
  auto g = graphic(24, 24);
  struct Row {
    const char* what;
    std::function<void(BkSprite&)> setUp;
    bool mirroredX, mirroredY;  // what checkFlipX and checkFlipY answer
  };
  // The two sources cancel out: a sprite mirrored across that plays an animation mirrored across
  // is not mirrored. An animation that was only added has no effect, while one that was played and
  // then stopped still counts.
  const Row rows[] = {
      {"playing, mirrored across",
       [](BkSprite& s) {
         s.animation->add("walk", std::vector<int32_t>{0}, 30, true, true, false);
         s.animation->play("walk");
       },
       true, false},
      {"playing, mirrored both ways on a sprite mirrored across",
       [](BkSprite& s) {
         s.set_flipX(true);
         s.animation->add("walk", std::vector<int32_t>{0}, 30, true, true, true);
         s.animation->play("walk");
       },
       false, true},
      {"added, never played",
       [](BkSprite& s) {
         s.set_flipY(true);
         s.animation->add("walk", std::vector<int32_t>{0}, 30, true, true, true);
       },
       false, true},
      {"played, then stopped",
       [](BkSprite& s) {
         s.animation->add("walk", std::vector<int32_t>{0}, 30, true, false, true);
         s.animation->play("walk");
         s.animation->stop();
       },
       false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    BkG::camera->clearDrawStack();
    auto animated = rt::make<BkSprite>(100, 50);
    // The graphic is exactly one 24 x 24 tile, so animation frame 0 shows the same area as the
    // unanimated sprite below.
    animated->loadGraphic(g, true, 24, 24);
    animated->set_angle(30);
    row.setUp(*animated);
    EXPECT_EQ(animated->checkFlipX(), row.mirroredX);
    EXPECT_EQ(animated->checkFlipY(), row.mirroredY);
    animated->draw();
    // At 30 frames a second, 0.05 seconds is one and a half frames, so a playing loop passes its
    // end between the draws. Its mirroring must survive that.
    animated->update(0.05);
    animated->draw();
    const std::vector<uint64_t> drawn = drawnState(*animated, {BkG::camera.get()});

    // The snapshot above is a copy of the numbers, so the stack can be emptied for the second
    // sprite.
    BkG::camera->clearDrawStack();
    auto flagged = rt::make<BkSprite>(100, 50, g);
    flagged->set_angle(30);
    flagged->set_flipX(row.mirroredX);
    flagged->set_flipY(row.mirroredY);
    flagged->draw();
    flagged->draw();
    EXPECT_EQ(drawn, drawnState(*flagged, {BkG::camera.get()}));
    animated->destroy();
    flagged->destroy();
  }
  BkG::camera->clearDrawStack();
}

}  // namespace
}  // namespace brindlekit::camera_test
