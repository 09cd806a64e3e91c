// Cameras in blit mode: the buffer they own, the drawing operations that
// paint into it at once, the fills and overlays, and sprites reaching it by
// the plain copy or the full transform.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "CameraFixture.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/system/debug/interaction/DebugDrawing.h"
#include "brindlekit/util/BkCollision.h"
#include "brindlekit/util/BkBitmapDataPool.h"
#include "brindlekit/util/BkSpriteUtil.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkRect.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/geom/ColorTransform.h"
#include "runtime/Reflect.h"

namespace brindlekit::camera_test {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;

class BkCameraBlitTest : public CameraFixture {
 protected:
  void SetUp() override {
    CameraFixture::SetUp();
    BkG::renderTile = false;
    BkG::renderBlit = true;
    BkObject::defaultPixelPerfectPosition = true;
    BkG::cameras->reset(camera(64, 32));
  }
  void TearDown() override {
    for (auto& s : sprites_) s->destroy();
    sprites_.clear();
    BkObject::defaultPixelPerfectPosition = false;
    CameraFixture::TearDown();
  }
  rt::Ref<BkSprite> sprite(double x, double y, const rt::Ref<BkGraphic>& g) {
    auto s = rt::make<BkSprite>(x, y, g);
    sprites_.push_back(s);
    return s;
  }
  // One frame of the camera front end with `draw` between lock and unlock.
  template <class Draw>
  void frame(Draw draw) {
    BkG::cameras->lock();
    draw();
    BkG::cameras->render();
    BkG::cameras->unlock();
  }
  static uint32_t at(const BkCamera& cam, int x, int y) { return cam.buffer->getPixel32(x, y); }

 private:
  std::vector<rt::Ref<BkSprite>> sprites_;
};

TEST_F(BkCameraBlitTest, ACameraOwnsABufferOfItsSizeShownInItsClip) {
  BkCamera& cam = *BkG::camera;
  ASSERT_TRUE(cam.buffer);
  EXPECT_EQ(cam.canvas, nullptr);
  EXPECT_EQ(cam.buffer->width(), 64);
  EXPECT_EQ(cam.buffer->height(), 32);
  EXPECT_TRUE(cam.pixelPerfectRender);
  ASSERT_TRUE(cam._flashBitmap);
  EXPECT_EQ(cam._flashBitmap->bitmapData, cam.buffer);
  EXPECT_EQ(cam._flashBitmap->parent(), cam._scrollRect.get());
  EXPECT_EQ(cam.screen->graphic->bitmap, cam.buffer);

  // Alpha, tint and smoothing reach the bitmap that shows the buffer.
  cam.set_alpha(0.5);
  cam.set_color(0xFF808080u);
  cam.set_antialiasing(false);
  EXPECT_EQ(cam._flashBitmap->alpha(), 0.5);
  EXPECT_NEAR(cam._flashBitmap->colorTransformRef().greenMultiplier, 128 / 255.0, 1e-12);
  EXPECT_FALSE(cam._flashBitmap->smoothing);

  // Zooming in scales the shown bitmap; the buffer keeps its size.
  cam.set_zoom(2);
  EXPECT_EQ(cam._flashBitmap->scaleX(), 2);
  EXPECT_FALSE(cam._useBlitMatrix);
  cam.set_zoom(0.5);
  EXPECT_TRUE(cam._useBlitMatrix);
  EXPECT_EQ(cam._flashBitmap->scaleX(), 1);  // shown at its first zoom while zoomed out
}

TEST_F(BkCameraBlitTest, CheckResizeMakesANewBufferOnlyWhenTheSizeChanged) {
  BkCamera& cam = *BkG::camera;
  const rt::Ref<display::BitmapData> first = cam.buffer;
  const rt::Ref<BkGraphic> firstShown = cam.screen->graphic;
  cam.checkResize();
  EXPECT_EQ(cam.buffer, first);
  cam.setSize(40, 20);
  cam.checkResize();
  EXPECT_NE(cam.buffer, first);
  EXPECT_EQ(cam.buffer->width(), 40);
  EXPECT_EQ(cam.buffer->height(), 20);
  EXPECT_EQ(cam._fill->width(), 40);
  EXPECT_EQ(cam._flashRect.width, 40);
  EXPECT_EQ(cam._flashBitmap->bitmapData, cam.buffer);
  EXPECT_EQ(cam.screen->graphic->bitmap, cam.buffer);
  // The old buffer's graphic has no user left and leaves the cache.
  EXPECT_FALSE(BkG::bitmap->checkCache(firstShown->key));
}

// A switch of screens destroys the old screen's cameras and makes the new
// one's, mostly of the same size: a destroyed camera's buffer and fill go to
// the scratch pool and the next camera of that size takes them as they are
// (both are filled all over before anything reads them), the buffer hidden
// until its first background fill covers what the old camera left.
TEST_F(BkCameraBlitTest, ADestroyedCamerasBitmapsServeTheNextCameraOfTheirSize) {
  BkBitmapDataPool::clear();
  auto old = camera(48, 24);
  const rt::Ref<display::BitmapData> buffer = old->buffer;
  const rt::Ref<display::BitmapData> fill = old->_fill;
  const BkGraphicKey shownKey = old->screen->graphic->key;
  buffer->fillRect(buffer->rect(), kRed);
  fill->fillRect(fill->rect(), kGreen);
  old->destroy();
  EXPECT_FALSE(buffer->disposed());
  EXPECT_FALSE(fill->disposed());
  EXPECT_FALSE(BkG::bitmap->checkCache(shownKey));
  EXPECT_FALSE(BkG::bitmap->findKeyForBitmap(buffer));

  auto other = camera(40, 24);  // another size: bitmaps of its own
  EXPECT_NE(other->buffer, buffer);
  EXPECT_NE(other->buffer, fill);
  auto next = camera(48, 24);
  const bool tookBoth = (next->buffer == buffer && next->_fill == fill) || (next->buffer == fill && next->_fill == buffer);
  EXPECT_TRUE(tookBoth);
  EXPECT_EQ(next->screen->graphic->bitmap, next->buffer);
  EXPECT_EQ(next->_flashBitmap->bitmapData, next->buffer);
  EXPECT_FALSE(next->_flashBitmap->visible()) << "the old camera's red is never shown";
  next->bgColor = kBlue;
  next->fillBackground();
  EXPECT_TRUE(next->_flashBitmap->visible());
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(at(*next, x, y), kBlue) << x << "," << y;
  }

  // A buffer whose graphic something else shows stays with that graphic.
  auto user = sprite(0, 0, next->screen->graphic);
  const rt::Ref<display::BitmapData> held = next->buffer;
  next->destroy();
  EXPECT_FALSE(held->disposed());
  EXPECT_EQ(user->graphic->bitmap, held);
  auto after = camera(48, 24);
  EXPECT_NE(after->buffer, held);
  EXPECT_NE(after->_fill, held);
  other->destroy();
  after->destroy();
  BkBitmapDataPool::clear();
}

// A camera whose background blends over its last frame starts from a clear
// buffer, whatever the camera before it left in the pooled one.
TEST_F(BkCameraBlitTest, ABlendedBackgroundOverATakenBackBufferStartsFromClear) {
  BkBitmapDataPool::clear();
  constexpr uint32_t kShade = 0x40000000u;
  auto reference = camera(48, 24);  // bitmaps of its own, made clear
  reference->useBgAlphaBlending = true;
  reference->bgColor = kShade;
  auto old = camera(48, 24);
  old->buffer->fillRect(old->buffer->rect(), kRed);
  old->_fill->fillRect(old->_fill->rect(), kGreen);
  old->destroy();
  auto next = camera(48, 24);
  next->useBgAlphaBlending = true;
  next->bgColor = kShade;
  for (BkCamera* cam : {reference.get(), next.get()}) cam->fillBackground();
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 48; ++x) ASSERT_EQ(at(*next, x, y), at(*reference, x, y)) << x << "," << y;
  }
  EXPECT_NE(at(*next, 0, 0) & 0x00FF0000u, 0x00FF0000u) << "no red left";
  reference->destroy();
  next->destroy();
  BkBitmapDataPool::clear();
}

TEST_F(BkCameraBlitTest, FillsReplaceOrBlendOverTheBuffer) {
  BkCamera& cam = *BkG::camera;
  cam.fill(kBlue, false);
  EXPECT_EQ(at(cam, 63, 31), kBlue);
  cam.fill(0x80FF0000u, true);  // half-translucent red over blue
  const uint32_t mixed = at(cam, 10, 10);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(int((mixed >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(int(mixed & 0xFF), 127, 2);
  cam.fill(0x80FF0000u, false);  // without blending the colour replaces the pixels
  EXPECT_EQ(at(cam, 10, 10), 0x80FF0000u);

  // The frame's background: replaced, or blended over the last frame (trails).
  cam.bgColor = kGreen;
  frame([] {});
  EXPECT_EQ(at(cam, 0, 0), kGreen);
  cam.bgColor = 0x40000000u;
  cam.useBgAlphaBlending = true;
  frame([] {});
  EXPECT_NEAR(int((at(cam, 0, 0) >> 8) & 0xFF), 191, 2);
}

TEST_F(BkCameraBlitTest, FlashAndFadeOverlaysBlendTheirStrengthOverTheFrame) {
  BkCamera& cam = *BkG::camera;
  cam.bgColor = 0xFF000000u;
  cam.flash(0x00FFFFFFu, 1);  // no alpha: drawn as opaque
  cam.update(0.5);
  frame([] {});
  const int grey = int(at(cam, 5, 5) & 0xFF);
  EXPECT_NEAR(grey, 127, 2);
  cam.stopFX();
  cam.fade(0xFFFF0000u, 0.5);
  cam.update(0.5);  // fully covered
  frame([] {});
  EXPECT_EQ(at(cam, 5, 5), kRed);
}

TEST_F(BkCameraBlitTest, CopyPixelsPlacesOnWholePixelsTruncatedTowardZero) {
  BkCamera& cam = *BkG::camera;
  cam.fill(0, false);
  auto g = graphic(4, 4, kRed);
  cam.viewOffsetX = 10.7;
  cam.copyPixels(wholeFrame(g).get(), g->bitmap.get(), display::Rectangle(0, 0, 4, 4), display::Point(20, 3));
  // 20 - 10.7 = 9.3: the pixels land at 9, not 9.3 rounded or 10.
  EXPECT_EQ(at(cam, 8, 3), 0u);
  EXPECT_EQ(at(cam, 9, 3), kRed);
  EXPECT_EQ(at(cam, 12, 6), kRed);
  EXPECT_EQ(at(cam, 13, 6), 0u);

  // Without pixels the frame paints itself at the point.
  auto green = graphic(2, 2, kGreen);
  cam.copyPixels(wholeFrame(green).get(), nullptr, display::Rectangle(0, 0, 2, 2), display::Point(40, 10));
  EXPECT_EQ(at(cam, 41, 11), kGreen);
}

TEST_F(BkCameraBlitTest, DrawTrianglesCullsAgainstTheCameraAndDrawsTheTexture) {
  BkCamera& cam = *BkG::camera;
  cam.fill(0, false);
  auto g = graphic(8, 8, kGreen);
  auto uv = rt::make<display::FloatVector>();
  for (double v : {0.0, 0.0, 1.0, 0.0, 0.0, 1.0}) uv->push(v);
  auto indices = rt::make<display::IntVector>();
  for (int i : {0, 1, 2}) indices->push(i);
  auto vertices = rt::make<display::FloatVector>();
  for (double v : {-30.0, 0.0, -10.0, 0.0, -30.0, 20.0}) vertices->push(v);
  cam.drawTriangles(g, *vertices, *indices, *uv);
  EXPECT_EQ(BkCamera::drawVertices->length(), 0u);  // all left of the camera: nothing kept
  for (int x = 0; x < 64; ++x) ASSERT_EQ(at(cam, x, 1), 0u);

  // The same triangle moved by the position onto the camera.
  auto position = BkPoint::get(40, 2);
  cam.drawTriangles(g, *vertices, *indices, *uv, nullptr, position.get());
  EXPECT_EQ(BkCamera::drawVertices->length(), 6u);
  EXPECT_EQ(at(cam, 12, 4), kGreen);
  EXPECT_EQ(at(cam, 28, 20), 0u);  // beyond the hypotenuse
  position->put();
}

TEST_F(BkCameraBlitTest, PixelPerfectSpritesCopyTheirFramePixelsAtWholePixels) {
  BkCamera& cam = *BkG::camera;
  auto s = sprite(10.7, 4, graphic(6, 6, kRed));
  s->set_color(0x00FF00);  // tint: baked into the frame pixels
  ASSERT_TRUE(s->isSimpleRender(&cam));
  frame([&] { s->draw(); });
  ASSERT_TRUE(s->framePixels);
  EXPECT_FALSE(s->dirty);
  EXPECT_EQ(at(cam, 9, 4), 0xFF000000u);  // the black background
  EXPECT_EQ(at(cam, 10, 4), 0xFF000000u | 0);  // red times a green tint is black
  s->set_color(0xFFFF80u);
  frame([&] { s->draw(); });
  EXPECT_EQ(at(cam, 10, 4), 0xFFFF0000u);
  EXPECT_EQ(at(cam, 15, 9), 0xFFFF0000u);
  EXPECT_EQ(at(cam, 16, 9), 0xFF000000u);

  // Translucent sprites blend over the background.
  s->set_alpha(0.5);
  frame([&] { s->draw(); });
  EXPECT_NEAR(int((at(cam, 12, 6) >> 16) & 0xFF), 128, 2);
}

// A screen's create makes many sprites that are not drawn for a while: none
// is painted into its frame pixels until something uses them, and then with
// the frame it has by that time.
TEST_F(BkCameraBlitTest, FramePixelsArePaintedWhenFirstUsedWithTheLatestFrame) {
  BkCamera& cam = *BkG::camera;
  auto drawn = sprite(2, 2, graphic(6, 6, kRed));
  drawn->loadGraphic(graphic(4, 3, kGreen));
  EXPECT_EQ(drawn->framePixels, nullptr);
  EXPECT_TRUE(drawn->dirty);
  frame([&] { drawn->draw(); });
  ASSERT_TRUE(drawn->framePixels);
  EXPECT_EQ(drawn->framePixels->width(), 4);
  EXPECT_EQ(drawn->framePixels->height(), 3);
  EXPECT_EQ(drawn->framePixels->getPixel32(0, 0), kGreen);
  EXPECT_EQ(at(cam, 2, 2), kGreen);
  EXPECT_EQ(at(cam, 5, 4), kGreen);
  EXPECT_EQ(at(cam, 6, 2), 0xFF000000u);  // past the second graphic's width

  // Never drawn: a pixel test and a read by name still see the frame.
  auto tested = sprite(20, 10, graphic(5, 5, kBlue));
  EXPECT_EQ(tested->framePixels, nullptr);
  EXPECT_TRUE(BkCollision::pixelPerfectPointCheck(22, 12, tested.get()));
  ASSERT_TRUE(tested->framePixels);
  EXPECT_EQ(tested->framePixels->getPixel32(2, 2), kBlue);

  auto named = sprite(0, 0, graphic(3, 3, kRed));
  const rt::Dynamic pixels = rt::Reflect::getProperty(rt::Dynamic(named), "framePixels");
  ASSERT_FALSE(pixels.isNull());
  EXPECT_EQ(pixels, rt::Dynamic(named->framePixels));
  EXPECT_EQ(named->framePixels->getPixel32(1, 1), kRed);
}

// A picture of distinct pixels, so that a shift, a mirror or a tint shows.
rt::Ref<display::BitmapData> patterned(int32_t width, int32_t height) {
  auto bitmap = rt::make<display::BitmapData>(width, height, true, 0u);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      bitmap->setPixel32(x, y, 0xFF000000u | uint32_t(20 + 25 * x) << 16 | uint32_t(30 + 35 * y) << 8 | 0x40u);
    }
  }
  return bitmap;
}

// A frame that is its whole picture, shown as it is, is drawn from the
// picture's own bitmap; every other frame from a copy. Either way the camera
// shows what the copy would: here checked against the picture's own pixels,
// moved, mirrored, cut or tinted as the sprite shows them.
TEST_F(BkCameraBlitTest, AWholePictureShownAsItIsIsDrawnWithoutACopy) {
  constexpr int32_t kX = 10, kY = 4;
  struct Case {
    const char* name;
    std::function<void(BkSprite&)> set;
    bool shares;
    // The picture's pixel shown at (x, y) of the sprite's box, or nothing.
    std::function<std::optional<uint32_t>(const display::BitmapData&, int32_t, int32_t)> shown;
  };
  const auto inside = [](const display::BitmapData& p, int32_t x, int32_t y) {
    return x >= 0 && x < p.width() && y >= 0 && y < p.height();
  };
  const auto asIs = [=](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
    if (!inside(p, x, y)) return std::nullopt;
    return p.getPixel32(x, y);
  };
  const Case cases[] = {
      {"as it is", [](BkSprite&) {}, true, asIs},
      {"scaled through the matrix", [](BkSprite& s) { s.scale->set(2, 1); }, true,
       [](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
         // Twice as wide about the centre: the box starts half a width left.
         const int32_t u = x + p.width() / 2;
         if (u < 0 || u >= 2 * p.width() || y < 0 || y >= p.height()) return std::nullopt;
         return p.getPixel32(u / 2, y);
       }},
      {"mirrored", [](BkSprite& s) { s.set_flipX(true); }, false,
       [=](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
         if (!inside(p, x, y)) return std::nullopt;
         return p.getPixel32(p.width() - 1 - x, y);
       }},
      {"tinted", [](BkSprite& s) { s.set_color(0xFF8040); }, false,
       [=](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
         if (!inside(p, x, y)) return std::nullopt;
         display::ColorTransform tint;
         tint.greenMultiplier = 0x80 / 255.0;
         tint.blueMultiplier = 0x40 / 255.0;
         return tint.apply(p.getPixel32(x, y));
       }},
      {"clipped", [](BkSprite& s) { s.set_clipRect(BkRect::get(2, 1, 4, 3)); }, false,
       [](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
         if (x < 2 || x >= 6 || y < 1 || y >= 4) return std::nullopt;
         return p.getPixel32(x, y);
       }},
      {"a cell of the picture",
       [](BkSprite& s) {
         s.loadGraphic(s.graphic, true, 4, 3);
         s.animation->set_frameIndex(3);
       },
       false,
       [](const display::BitmapData& p, int32_t x, int32_t y) -> std::optional<uint32_t> {
         if (x < 0 || x >= 4 || y < 0 || y >= 3) return std::nullopt;
         return p.getPixel32(4 + x, 3 + y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rt::Ref<BkGraphic> g = BkGraphic::fromBitmapData(patterned(8, 6), true, std::nullopt, false);
    const rt::Ref<display::BitmapData> picture = g->bitmap;
    const rt::Ref<display::BitmapData> before = picture->clone();
    auto shown = sprite(kX, kY, g);
    auto keeper = sprite(0, 40, g);  // below the camera: keeps the graphic in use
    c.set(*shown);
    frame([&] { shown->draw(); });
    ASSERT_TRUE(shown->framePixels);
    EXPECT_EQ(shown->framePixels == picture, c.shares);
    int32_t wrong = 0, drawn = 0;
    for (int32_t y = -1; y <= 7; ++y) {
      for (int32_t x = -5; x <= 13; ++x) {
        const std::optional<uint32_t> expected = c.shown(*before, x, y);
        if (expected) ++drawn;
        if (at(*BkG::camera, kX + x, kY + y) != expected.value_or(0xFF000000u)) ++wrong;
      }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(wrong, 0);
    // Whatever the sprite shows, its picture stays as it was.
    EXPECT_EQ(picture->getPixels(picture->rect()), before->getPixels(before->rect()));
    // Its picture is the graphic's, which another sprite still shows.
    shown->destroy();
    EXPECT_FALSE(picture->disposed());
    keeper->destroy();
  }
}

// A sprite drawing straight from its picture shares it with every other
// sprite of that graphic: when it turns to a copy (tinted, mirrored) it makes
// a new one rather than paint over the picture, and a script that reads its
// frame pixels gets its own copy to write into.
TEST_F(BkCameraBlitTest, ASpriteSharingItsPictureNeverWritesIntoIt) {
  const rt::Ref<BkGraphic> g = BkGraphic::fromBitmapData(patterned(6, 4), true, std::nullopt, false);
  const rt::Ref<display::BitmapData> picture = g->bitmap;
  const rt::Ref<display::BitmapData> before = picture->clone();
  auto first = sprite(0, 0, g);
  auto second = sprite(20, 0, g);
  frame([&] {
    first->draw();
    second->draw();
  });
  ASSERT_EQ(first->framePixels, picture);
  ASSERT_EQ(second->framePixels, picture);

  first->set_color(0x00FF00);
  frame([&] { first->draw(); });
  EXPECT_NE(first->framePixels, picture);
  first->set_color(0xFFFFFF);
  first->set_flipY(true);
  frame([&] { first->draw(); });
  EXPECT_NE(first->framePixels, picture);
  EXPECT_EQ(first->framePixels->getPixel32(0, 0), before->getPixel32(0, 3));
  EXPECT_EQ(picture->getPixels(picture->rect()), before->getPixels(before->rect()));

  // Back as it was: shares again, and the copy it had is gone.
  const rt::Ref<display::BitmapData> copy = first->framePixels;
  first->set_flipY(false);
  frame([&] { first->draw(); });
  EXPECT_EQ(first->framePixels, picture);
  EXPECT_TRUE(copy->disposed());

  const rt::Dynamic named = rt::Reflect::getProperty(rt::Dynamic(second), "framePixels");
  ASSERT_FALSE(named.isNull());
  ASSERT_NE(second->framePixels, picture);
  EXPECT_EQ(named, rt::Dynamic(second->framePixels));
  EXPECT_EQ(second->framePixels->getPixels(second->framePixels->rect()), before->getPixels(before->rect()));
  second->framePixels->fillRect(second->framePixels->rect(), kRed);
  EXPECT_EQ(picture->getPixel32(1, 1), before->getPixel32(1, 1));

  first->destroy();
  EXPECT_FALSE(picture->disposed());
  EXPECT_EQ(second->graphic->bitmap, picture);
  second->destroy();
}

TEST_F(BkCameraBlitTest, TurnedAndScaledSpritesGoThroughTheMatrix) {
  BkCamera& cam = *BkG::camera;
  auto s = sprite(20, 8, graphic(8, 8, kBlue));
  s->scale->set(2, 2);
  EXPECT_FALSE(s->isSimpleRender(&cam));
  frame([&] { s->draw(); });
  // Scaled about its centre (24, 12): 16 × 16 from (16, 4).
  EXPECT_EQ(at(cam, 15, 10), 0xFF000000u);
  EXPECT_EQ(at(cam, 16, 4), kBlue);
  EXPECT_EQ(at(cam, 31, 19), kBlue);
  EXPECT_EQ(at(cam, 32, 19), 0xFF000000u);

  s->scale->set(1, 1);
  s->set_angle(45);
  frame([&] { s->draw(); });
  EXPECT_EQ(at(cam, 24, 12), kBlue);  // the centre stays
  EXPECT_EQ(at(cam, 20, 8), 0xFF000000u);  // a corner of the unturned square is now outside
}

TEST_F(BkCameraBlitTest, ZoomedCamerasDrawTheVisiblePartIntoTheBuffer) {
  BkCamera& cam = *BkG::camera;
  auto s = sprite(16, 8, graphic(4, 4, kRed));
  cam.set_zoom(2);  // shows (16, 8) … (48, 24) of the camera, drawn from the buffer's corner
  frame([&] { s->draw(); });
  EXPECT_EQ(at(cam, 0, 0), kRed);
  EXPECT_EQ(at(cam, 3, 3), kRed);
  EXPECT_EQ(at(cam, 4, 4), 0xFF000000u);

  cam.set_zoom(0.5);  // shows twice the camera: drawn shrunk through the blit matrix
  frame([&] { s->draw(); });
  // The view starts 32, 16 left of and above the camera: camera (16, 8)
  // lies at (16 + 32, 8 + 16) / 2 in the buffer, and 4 pixels become 2.
  EXPECT_EQ(at(cam, 23, 11), 0xFF000000u);
  EXPECT_EQ(at(cam, 24, 12), kRed);
  EXPECT_EQ(at(cam, 25, 13), kRed);
  EXPECT_EQ(at(cam, 26, 14), 0xFF000000u);
}

TEST_F(BkCameraBlitTest, SpritesDrawOnlyOnTheirVisibleCameras) {
  auto hidden = BkG::cameras->add(camera(64, 32));
  hidden->set_visible(false);
  auto s = sprite(0, 0, graphic(4, 4, kGreen));
  s->set_cameras(std::make_shared<BkCameraList>(BkCameraList{BkG::camera, hidden}));
  hidden->fill(0, false);
  frame([&] { s->draw(); });
  EXPECT_EQ(at(*BkG::camera, 1, 1), kGreen);
  EXPECT_EQ(at(*hidden, 1, 1), 0u);
}

TEST_F(BkCameraBlitTest, ASubStatesBackgroundBlendsOverTheScreenUnderIt) {
  BkCamera& cam = *BkG::camera;
  auto parent = rt::make<BkState>();
  parent->persistentDraw = true;
  parent->add(sprite(0, 0, graphic(8, 8, kGreen)));
  for (uint32_t background : {0x80FF0000u, 0x00FF0000u}) {
    SCOPED_TRACE(background);
    auto sub = rt::make<BkSubState>(background);
    EXPECT_FALSE(sub->_bgSprite);  // blit mode fills the cameras instead
    parent->openSubState(sub);
    parent->tryUpdate(0);
    frame([&] { parent->draw(); });
    if (background >> 24) {
      // Half red over the green sprite and over the black background.
      EXPECT_NEAR(int((at(cam, 2, 2) >> 16) & 0xFF), 128, 2);
      EXPECT_NEAR(int((at(cam, 2, 2) >> 8) & 0xFF), 127, 2);
      EXPECT_NEAR(int((at(cam, 20, 2) >> 16) & 0xFF), 128, 2);
    } else {
      // A clear background leaves the screen under it as it was.
      EXPECT_EQ(at(cam, 2, 2), kGreen);
      EXPECT_EQ(at(cam, 20, 2), 0xFF000000u);
    }
    parent->closeSubState();
    parent->tryUpdate(0);
  }
  parent->destroy();
}

TEST_F(BkCameraBlitTest, DebugDrawingLandsInTheDefaultCamerasBuffer) {
  BkCamera& cam = *BkG::camera;
  cam.fill(0xFF000000u, false);
  display::Graphics* gfx = DebugDrawing::begin();
  ASSERT_NE(gfx, nullptr);
  gfx->beginFill(0x00FF00, 1);
  gfx->drawRect(4, 4, 6, 6);
  gfx->endFill();
  DebugDrawing::commit();
  EXPECT_EQ(at(cam, 6, 6), kGreen);
  EXPECT_EQ(at(cam, 12, 6), 0xFF000000u);
}

}  // namespace
}  // namespace brindlekit::camera_test
