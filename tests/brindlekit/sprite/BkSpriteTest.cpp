/*
 * Drives BkSprite through graphic loading, hitboxes, clipping, shared graphics, animations,
 * pre-rotated sheets, colour and stamping, and reads its public fields back against numbers worked
 * out by hand. A test registers bitmaps in assets under a name, loads them into sprites and then
 * calls the setters. Sprites come from sprite(), which lists them for TearDown to destroy.
 * Graphics are looked up in a cache shared by the sprites of a test, so two sprites can hold one
 * bitmap, and their use counts decide when it goes away.
 */
#include "brindlekit/BkSprite.h"

#include <cmath>

#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/graphics/frames/BkTileFrames.h"
#include "brindlekit/math/FreshPointCells.h"
#include "brindlekit/sprite/SpriteFixture.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

class BkSpriteTest : public SpriteFixture {};

TEST_F(BkSpriteTest, AssigningFramesResetsTheBookkeeping) {
  assets["sheet.png"] = patternBitmap(100, 40);
  auto s = sprite();
  // Animated loading without a size cuts square cells as high as the sheet: 40 x 40 here, so 100 /
  // 40 leaves 2 whole frames.
  s->loadGraphic(std::string("sheet.png"), true);
  EXPECT_EQ(s->numFrames, 2);  // the leftover 20-pixel column is not a frame
  EXPECT_EQ(s->frameWidth, 40);
  EXPECT_EQ(s->frameHeight, 40);
  EXPECT_EQ(s->width, 40);
  EXPECT_EQ(s->height, 40);
  EXPECT_EQ(s->origin->x(), 20);
  EXPECT_EQ(s->origin->y(), 20);
  EXPECT_EQ(s->graphic->get_useCount(), 1);
  EXPECT_EQ(s->bakedRotationAngle, 0);
  EXPECT_EQ(s->animation->get_frameIndex(), 0);
  EXPECT_EQ(s->frame, s->frames->frames[0]);

  s->loadGraphic(std::string("sheet.png"), false, 10);
  EXPECT_EQ(s->numFrames, 1);  // not animated: the width is ignored
  EXPECT_EQ(s->frameWidth, 100);
}

// A source size of 10.9 x 5.2 becomes a 10 x 5 frame, where rounding would give 11. The half size
// and the flash rectangle follow from the truncated numbers, so _halfSize is 5 and not 5.45.
TEST_F(BkSpriteTest, FrameSizesAreTruncatedSourceSizes) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(20, 20));
  auto atlas = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS);
  atlas->addAtlasFrame(BkRect::get(0, 0, 10, 5), BkPoint::get(10.9, 5.2), BkPoint::get(), std::string("f"));
  auto s = sprite();
  s->set_frames(atlas);
  EXPECT_EQ(s->frameWidth, 10);
  EXPECT_EQ(s->frameHeight, 5);
  EXPECT_EQ(s->_halfSize->x(), 5);
  EXPECT_EQ(s->_flashRect, display::Rectangle(0, 0, 10, 5));
}

// A zero side takes the scale of the other one: width 200 on a 100-pixel frame gives 2 for both
// axes. updateHitbox() then sets the offset to minus half the growth, -(200 - 100) / 2 = -50, or
// +25 when the width shrinks from 100 to 50. The origin stays at the middle of the unscaled frame,
// (50, 25), whatever the scale.
TEST_F(BkSpriteTest, GraphicSizeAndHitbox) {
  struct Case {
    int w, h;
    double scaleX, scaleY;
    double hitW, hitH, offsetX, offsetY;
  };
  // A 100 x 50 frame.
  const Case cases[] = {
      {200, 0, 2, 2, 200, 100, -50, -25},
      {0, 25, 0.5, 0.5, 50, 25, 25, 12.5},
      {50, 100, 0.5, 2, 50, 100, 25, -25},
      {0, 0, 1, 1, 100, 50, 0, 0},  // nothing asked, nothing changes
  };
  for (const Case& c : cases) {
    auto s = sprite();
    s->makeGraphic(100, 50, 0xFF00FF00);
    s->setGraphicSize(c.w, c.h);
    EXPECT_EQ(s->scale->x(), c.scaleX) << c.w << "x" << c.h;
    EXPECT_EQ(s->scale->y(), c.scaleY) << c.w << "x" << c.h;
    EXPECT_EQ(s->width, 100);  // the hitbox waits for updateHitbox
    s->updateHitbox();
    EXPECT_EQ(s->width, c.hitW);
    EXPECT_EQ(s->height, c.hitH);
    EXPECT_EQ(s->offset->x(), c.offsetX);
    EXPECT_EQ(s->offset->y(), c.offsetY);
    EXPECT_EQ(s->origin->x(), 50);
    EXPECT_EQ(s->origin->y(), 25);
  }
}

// LEFT has no entry in the table at first, so setting it leaves flipX alone. Once the entry
// exists, setting LEFT again mirrors the sprite even though the facing value itself has not
// changed.
TEST_F(BkSpriteTest, FacingUsesTheFacingTableOnly) {
  auto s = sprite();
  s->set_facing(BkObject::LEFT);
  EXPECT_FALSE(s->flipX);
  s->setFacingFlip(BkObject::LEFT, true, false);
  s->set_facing(BkObject::LEFT);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->facing, BkObject::LEFT);
}

TEST_F(BkSpriteTest, FlipMarksDirtyOnlyOnChange) {
  auto s = sprite();
  s->makeGraphic(4, 4);
  // Cleared by hand so that the checks below see just what set_flipX() does to the flag.
  s->dirty = false;
  s->set_flipX(false);
  EXPECT_FALSE(s->dirty);
  s->set_flipX(true);
  EXPECT_TRUE(s->dirty);
  EXPECT_TRUE(s->checkFlipX());
}

// The caller's own rectangle is rounded and kept, not a copy, so code that goes on using it sees
// whole numbers. Halves go up: 1.5 becomes 2 and 10.5 becomes 11, while 0.4 and 3.49 go down. The
// clip is applied to _frame, the copy that is drawn; frame still describes the full 20 x 20
// picture.
TEST_F(BkSpriteTest, ClipRectIsRoundedInPlaceAndClipsTheDrawnFrame) {
  auto s = sprite();
  s->makeGraphic(20, 20, 0xFF112233);
  auto rect = BkRect::get(0.4, 1.5, 10.5, 3.49);
  EXPECT_EQ(s->set_clipRect(rect), rect);
  EXPECT_EQ(rect->x, 0);
  EXPECT_EQ(rect->y, 2);
  EXPECT_EQ(rect->width, 11);
  EXPECT_EQ(rect->height, 3);
  EXPECT_EQ(s->_frame->frame->width, 11);
  EXPECT_EQ(s->_frame->frame->height, 3);
  EXPECT_EQ(s->frame->frame->width, 20);  // the shown frame itself is untouched
}

TEST_F(BkSpriteTest, NullFramesKeepTheLastDrawnFrame) {
  auto s = sprite();
  s->makeGraphic(4, 4);
  auto g = s->graphic;
  // Without persist the graphic would be destroyed as soon as its last sprite lets go of it. It
  // has to be set before set_frames(nullptr) drops the count to 0.
  g->persist = true;
  auto drawn = s->_frame;
  s->set_frames(nullptr);
  EXPECT_EQ(s->frames, nullptr);
  EXPECT_EQ(s->frame, nullptr);
  EXPECT_EQ(s->graphic, nullptr);
  EXPECT_EQ(s->_frame, drawn);
  EXPECT_EQ(g->get_useCount(), 0);
}

// Equal size and colour give one cached graphic, counted once for each sprite. The key is the size
// and the colour printed as a signed 32-bit number: 0xFF0000FF is 4278190335, less 2^32 is
// -16776961.
TEST_F(BkSpriteTest, SharedGraphicsAreCountedAndNeverFreedUnderAHolder) {
  auto a = sprite();
  auto b = sprite();
  a->makeGraphic(10, 10, 0xFF0000FF);
  b->makeGraphic(10, 10, 0xFF0000FF);
  auto g = a->graphic;
  EXPECT_EQ(b->graphic, g);
  EXPECT_EQ(g->get_useCount(), 2);

  a->destroy();
  EXPECT_EQ(g->get_useCount(), 1);
  // The count is still 1 here, so clearing the cache must pass this graphic by. Freeing it would
  // leave b with a dead bitmap. It goes, together with its cache entry, when b is destroyed and
  // the count reaches 0.
  cache().clearCache();  // a state switch while b still shows it
  EXPECT_FALSE(g->isDestroyed());
  EXPECT_TRUE(cache().checkCache(std::string("10x10:-16776961")));

  b->destroy();
  EXPECT_TRUE(g->isDestroyed());
  EXPECT_FALSE(cache().checkCache(std::string("10x10:-16776961")));
}

TEST_F(BkSpriteTest, CloneSharesGraphicFramesAndAnimations) {
  assets["sheet.png"] = patternBitmap(64, 16);
  auto s = sprite(50, 60);
  s->loadGraphic(std::string("sheet.png"), true, 16, 16);
  s->animation->add("run", std::vector<int32_t>{1, 2, 3}, 12);
  s->animation->play(std::string_view("run"));
  auto copy = s->clone();
  // clone() does not go through sprite(), so the copy has to be listed by hand for TearDown to
  // destroy it. The copy starts at (0, 0), not at the (50, 60) of its source, and adds its own use
  // to the shared graphic.
  sprites.push_back(copy);
  EXPECT_EQ(copy->x, 0);
  EXPECT_EQ(copy->y, 0);
  EXPECT_EQ(copy->graphic, s->graphic);
  EXPECT_EQ(s->graphic->get_useCount(), 2);
  EXPECT_EQ(copy->frames, s->frames);
  ASSERT_TRUE(copy->animation->get_curAnim());
  EXPECT_EQ(copy->animation->get_curAnim()->name, std::optional<std::string>("run"));
}

TEST_F(BkSpriteTest, SpritesLoadedFromEachOtherShareOneClipRect) {
  auto a = sprite();
  a->makeGraphic(20, 20);
  a->set_clipRect(BkRect::get(0, 0, 5, 5));
  auto b = sprite();
  b->loadGraphicFromSprite(*a);
  EXPECT_EQ(b->clipRect, a->clipRect);
  // 7.6 is written through a and rounded through b. That a then reads 8 shows that both hold the
  // same rectangle object, so clipping one sprite anew also alters what the other one holds.
  a->clipRect->width = 7.6;
  b->set_clipRect(b->clipRect);
  EXPECT_EQ(a->clipRect->width, 8);
}

TEST_F(BkSpriteTest, SetFramesKeepsThePlayingAnimation) {
  assets["sheet.png"] = patternBitmap(64, 16);
  assets["other.png"] = patternBitmap(64, 16);
  auto s = sprite();
  s->loadGraphic(std::string("sheet.png"), true, 16, 16);
  s->animation->add("walk", std::vector<int32_t>{0, 1, 2, 3}, 10);
  // Starts at position 2 of the list, so the new frames have to be entered at that position and
  // not at the beginning.
  s->animation->play(std::string_view("walk"), false, false, 2);
  auto other = BkTileFrames::fromGraphic(BkG::bitmap->add(std::string("other.png")), BkPoint::get(16, 16));
  s->setFrames(other);
  ASSERT_TRUE(s->animation->get_curAnim());
  EXPECT_EQ(s->animation->get_curAnim()->name, std::optional<std::string>("walk"));
  EXPECT_EQ(s->animation->get_curAnim()->get_curFrame(), 2);
  EXPECT_EQ(s->frame, other->frames[2]);

  // Passing false gives up the animations: the current one is dropped and "walk" is no longer
  // known by name, even though the frames are the same object.
  s->setFrames(s->frames, false);
  EXPECT_EQ(s->animation->get_curAnim(), nullptr);
  EXPECT_EQ(s->animation->getByName("walk"), nullptr);
}

TEST_F(BkSpriteTest, PixelsSetterCachesAForeignBitmapUnderAUniqueKey) {
  auto s = sprite();
  auto bitmap = patternBitmap(6, 6);
  s->set_pixels(bitmap);
  EXPECT_EQ(s->get_pixels(), bitmap);
  EXPECT_EQ(s->graphic->key, BkGraphicKey("pixels"));
  EXPECT_EQ(s->frameWidth, 6);
  // A second sprite given the same bitmap object finds the graphic made for the first one. Another
  // graphic under another key would split the use count of one bitmap in two.
  auto t = sprite();
  t->set_pixels(bitmap);
  EXPECT_EQ(t->graphic, s->graphic);
}

TEST_F(BkSpriteTest, ASpriteWithoutGraphicShowsTheEngineLogo) {
  auto s = sprite();
  // The logo is loaded by draw(), not on construction, so the graphic has to be checked after it.
  // Sampling the middle and two opposite corners would also show a picture that came out turned or
  // mirrored.
  s->draw();
  ASSERT_TRUE(s->graphic);
  EXPECT_EQ(s->graphic->key, BkGraphicKey(BkAssets::DEFAULT_LOGO));
  EXPECT_EQ(s->frameWidth, 100);
  EXPECT_EQ(s->get_pixels()->getPixel32(50, 50), 0xFFB8733Du);  // amber centre
  EXPECT_EQ(s->get_pixels()->getPixel32(1, 1), 0xFF3B2417u);    // umber top left
  EXPECT_EQ(s->get_pixels()->getPixel32(98, 98), 0xFFF4DDA8u);  // cream bottom right
}

// ---------------------------------------------------------------- pre-rotated sheets

TEST_F(BkSpriteTest, RotatedGraphicBakesASheetAndPicksFramesByAngle) {
  // Sixteen rotations are 360 / 16 = 22.5 degrees apart, and set_angle() picks the nearest one: 45
  // / 22.5 is frame 2. An angle of -10 is the same turn as 350, nearest to step 16, which is a
  // full turn and so frame 0. Rounding down would pick frame 15 instead.
  assets["arrow.png"] = patternBitmap(16, 16);
  auto s = sprite();
  s->loadRotatedGraphic(std::string("arrow.png"));
  EXPECT_EQ(s->bakedRotationAngle, 22.5);
  EXPECT_TRUE(cache().checkCache(std::string("arrow.png:16:false")));
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(s->numFrames, 16);
  s->set_angle(45);
  EXPECT_EQ(s->frame, s->frames->frames[2]);
  s->set_angle(-10);
  EXPECT_EQ(s->frame, s->frames->frames[0]);
  // Another load drops the baked angle again.
  s->makeGraphic(4, 4);
  // A leftover angle would make later set_angle() calls choose among frames that are not
  // rotations.
  EXPECT_EQ(s->bakedRotationAngle, 0);
}

// The strip holds 64 / 16 = 4 square cells. Index 5 wraps to 5 % 4 = 1, whose first pixel is at x
// = 16, and index 3 stays 3, at x = 48. The key carries the wrapped index, so indexes 1 and 5 name
// the same sheet.
TEST_F(BkSpriteTest, RotatedStripCellIsChosenModuloTheCellCount) {
  assets["strip.png"] = patternBitmap(64, 16);
  struct Case {
    int index;
    std::string key;
    uint32_t firstPixel;
  };
  const Case cases[] = {{5, "strip.png:1:16:false", pattern(16, 0)}, {3, "strip.png:3:16:false", pattern(48, 0)}};
  for (const Case& c : cases) {
    auto s = sprite();
    s->loadRotatedGraphic(std::string("strip.png"), 16, c.index);
    ASSERT_TRUE(cache().checkCache(c.key)) << c.key;
    // Cell 0 of the sheet is the unturned brush.
    EXPECT_EQ(cache().get(c.key)->bitmap->getPixel32(0, 0), c.firstPixel) << c.key;
  }
}

// The two loads differ in smoothing alone and still end on one graphic, so sprites rotated from
// the same asset cannot show differently smoothed pixels side by side.
TEST_F(BkSpriteTest, RotatedSheetIsSharedWhateverTheSmoothing) {
  assets["arrow.png"] = patternBitmap(8, 8);
  auto a = sprite();
  auto b = sprite();
  a->loadRotatedGraphic(std::string("arrow.png"), 8, -1, false);
  b->loadRotatedGraphic(std::string("arrow.png"), 8, -1, true);
  EXPECT_EQ(a->graphic, b->graphic);
}

// The cell is a square of 1.5 times the longer side, 30 * 1.5 = 45, which has room for the brush's
// diagonal of about 36.1 at any angle. The hitbox keeps the brush's 30 x 20, and the offsets
// centre it in the cell: (45 - 30) / 2 = 7.5 and (45 - 20) / 2 = 12.5.
TEST_F(BkSpriteTest, AutoBufferedRotationsGetRoomAndACentredHitbox) {
  assets["brush.png"] = patternBitmap(30, 20);
  auto s = sprite();
  s->loadRotatedGraphic(std::string("brush.png"), 16, -1, false, true);
  EXPECT_EQ(s->frameWidth, 45);
  EXPECT_EQ(s->frameHeight, 45);
  EXPECT_EQ(s->width, 30);
  EXPECT_EQ(s->height, 20);
  EXPECT_EQ(s->offset->x(), 7.5);
  EXPECT_EQ(s->offset->y(), 12.5);
}

TEST_F(BkSpriteTest, ImpossibleRotationsFailWithoutChangingTheSprite) {
  assets["tall.png"] = patternBitmap(8, 16);
  assets["ok.png"] = patternBitmap(8, 8);
  auto s = sprite();
  s->makeGraphic(3, 3);
  auto before = s->frames;
  struct Case {
    const char* asset;
    int rotations, index;
  };
  // The tall image is 8 wide and its cells would be 16 wide, so it holds 8 / 16 = 0 whole cells to
  // take the index modulo of. The other two cases fail on their rotation count.
  for (const Case& c : {Case{"tall.png", 16, 0}, Case{"ok.png", 0, -1}, Case{"ok.png", -4, -1}}) {
    try {
      s->loadRotatedGraphic(std::string(c.asset), c.rotations, c.index);
      FAIL() << c.asset << " " << c.rotations;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "Mod by 0 Error.");
    }
    // The error has to come before the sprite gives up its old frames, so a caller that catches it
    // still has something to draw.
    EXPECT_EQ(s->frames, before);
  }
}

// ---------------------------------------------------------------- colour

TEST_F(BkSpriteTest, AlphaIsLimitedAndUnchangedValuesCostNothing) {
  struct Case {
    double in, stored;
  };
  for (Case c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0.25, 0.25}}) {
    auto s = sprite();
    s->set_alpha(c.in);
    EXPECT_EQ(s->alpha, c.stored);
  }
  auto s = sprite();
  // Setting the alpha a new sprite already has must leave the flag down, which spares rebuilding
  // the frame pixels.
  s->dirty = false;
  s->set_alpha(1);
  EXPECT_FALSE(s->dirty);
}

// The channels are the colour's bytes over 255, so 0x33 gives 0.2. The top byte of the colour does
// not feed the alpha multiplier: 0xFF0000 has 0 there and the multiplier is still 1. Alpha is set
// first, so set_color() has to carry it over and not reset it.
TEST_F(BkSpriteTest, ColourAndAlphaKeepTheMultipliersInStep) {
  struct Case {
    uint32_t color;
    double alpha;
    bool use;
    double r, g, b, a;
  };
  const Case cases[] = {
      {0xFF0000, 1, true, 1, 0, 0, 1},
      {0xFFFFFFFF, 1, true, 1, 1, 1, 1},  // opaque white differs from the default
      {0x00FFFFFF, 1, false, 1, 1, 1, 1},
      {0x00FFFFFF, 0.5, true, 1, 1, 1, 0.5},
      {0x336699, 0.5, true, 0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0, 0.5},
  };
  for (const Case& c : cases) {
    auto s = sprite();
    s->set_alpha(c.alpha);
    s->set_color(c.color);
    EXPECT_EQ(s->useColorTransform, c.use) << std::hex << c.color;
    EXPECT_DOUBLE_EQ(s->colorTransform.redMultiplier, c.r);
    EXPECT_DOUBLE_EQ(s->colorTransform.greenMultiplier, c.g);
    EXPECT_DOUBLE_EQ(s->colorTransform.blueMultiplier, c.b);
    EXPECT_DOUBLE_EQ(s->colorTransform.alphaMultiplier, c.a);
  }
}

// The colour is worked back from the multipliers: 0.5 * 255 = 127.5 rounds to 128, or 0x80.
TEST_F(BkSpriteTest, SetColorTransformDerivesTheColourAndKeepsOffsets) {
  auto s = sprite();
  s->setColorTransform(0.5, 1, 1, 1);
  EXPECT_EQ(s->color, 0x80FFFFu);
  EXPECT_TRUE(s->useColorTransform);

  auto t = sprite();
  t->setColorTransform(1, 1, 1, 1, 10);
  EXPECT_TRUE(t->useColorTransform);
  // Alpha is 1 already, so it takes a detour over 0.5 to make the setter work twice. The setter
  // decides the flag from colour and alpha and leaves offsets out, so the flag ends false while
  // the red offset of 10 is still stored.
  t->set_alpha(0.5);
  t->set_alpha(1);
  EXPECT_FALSE(t->useColorTransform);
  EXPECT_EQ(t->colorTransform.redOffset, 10);

  auto u = sprite();
  u->setColorTransform(1, 1, 1, 1, 0, 0, 0, 40);
  EXPECT_FALSE(u->useColorTransform);  // an alpha offset alone does not count

  auto v = sprite();
  v->setColorTransform(2, -1, 1, 3);  // multipliers stored unlimited, colour limited
  EXPECT_EQ(v->color, 0xFF00FFu);
  EXPECT_EQ(v->alpha, 1);
  EXPECT_EQ(v->colorTransform.redMultiplier, 2);
  EXPECT_EQ(v->colorTransform.alphaMultiplier, 3);
}

// In a bitmap 3 wide, mirrored column 0 shows source column 2 and column 2 shows column 0, while
// rows stay put. The mask 0xFF00FF00 keeps alpha and green, which is what the colour 0x00FF00
// leaves over.
TEST_F(BkSpriteTest, FramePixelsCarryMirroringAndColour) {
  auto s = sprite();
  s->set_pixels(patternBitmap(3, 2));
  s->set_flipX(true);
  s->set_color(0x00FF00);  // keep green only
  auto pixels = s->updateFramePixels();
  ASSERT_TRUE(pixels);
  EXPECT_FALSE(s->dirty);
  EXPECT_EQ(pixels->getPixel32(0, 1), pattern(2, 1) & 0xFF00FF00u);
  EXPECT_EQ(pixels->getPixel32(2, 0), pattern(0, 0) & 0xFF00FF00u);
}

TEST_F(BkSpriteTest, ReplaceColorChangesTheSharedBitmap) {
  auto s = sprite();
  s->makeGraphic(4, 4, 0xFF112233);
  s->dirty = false;
  // With no match and no positions asked for, the result is nullopt and the sprite stays
  // untouched. Asking for positions gives a list even when it is empty, and marks the sprite
  // dirty, so there the size tells whether anything matched.
  EXPECT_EQ(s->replaceColor(0xFF000000, 0xFFFFFFFF), std::nullopt);
  EXPECT_FALSE(s->dirty);
  auto none = s->replaceColor(0xFF000000, 0xFFFFFFFF, true);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_TRUE(s->dirty);

  s->get_pixels()->setPixel32(2, 1, 0xFF000000);
  auto found = s->replaceColor(0xFF000000, 0xFFABCDEF, true);
  ASSERT_EQ(found->size(), 1u);
  EXPECT_EQ((*found)[0]->x(), 2);
  EXPECT_EQ((*found)[0]->y(), 1);
  EXPECT_EQ(s->get_pixels()->getPixel32(2, 1), 0xFFABCDEFu);
  // Here pixels do match but positions were not asked for: the result holds a list, left empty.
  // Without positions, having a value at all is the sign that something was replaced.
  auto changed = s->replaceColor(0xFF112233, 0xFF000000);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->empty());
}

TEST_F(BkSpriteTest, PixelTestReadsTheUnscaledFrameUnderThePoint) {
  auto s = sprite(10, 20);
  auto bitmap = rt::make<display::BitmapData>(4, 4, true, 0u);
  bitmap->setPixel32(2, 1, 0x80FFFFFF);  // alpha 128
  s->set_pixels(bitmap);
  s->scale->set(3, 3);  // ignored by the test
  struct Case {
    double px, py, alpha;
    uint32_t mask;
    bool hit;
  };
  // The sprite is at (10, 20), so (12.5, 21.5) falls on pixel (2, 1) with alpha 128: mask 128 hits
  // and 129 misses. Sprite alpha 0.5 halves it to 64, below 65. Pixel (1, 1) has alpha 0 and
  // misses mask 1. At x = 22 the point is 12 pixels in, outside the 4-pixel frame, so not even
  // mask 0 hits.
  const Case cases[] = {
      {12.5, 21.5, 1, 128, true},  {12.5, 21.5, 1, 129, false}, {12.5, 21.5, 0.5, 65, false},
      {11.5, 21.5, 1, 1, false},   {22, 21.5, 1, 0, false},
      {14, 24, 1, 0, true},  // exactly on the far edge reads outside the bitmap, which is 0
  };
  for (const Case& c : cases) {
    s->set_alpha(c.alpha);
    EXPECT_EQ(s->pixelsOverlapPoint(BkPoint::weak(c.px, c.py), c.mask), c.hit)
        << c.px << "," << c.py << " alpha " << c.alpha << " mask " << c.mask;
  }
}

// ---------------------------------------------------------------- stamping

TEST_F(BkSpriteTest, StampNeedsGraphicsOnBothSides) {
  // The target has no graphic and the brush has one, so a single bare side is enough for the
  // error.
  auto target = sprite();
  auto brush = sprite();
  brush->makeGraphic(2, 2);
  try {
    target->stamp(*brush);
    FAIL() << "stamp should throw";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Cannot stamp to or from a BkSprite with no graphics.");
  }
}

// Frame 1 starts at x = 32, so stamping at (5, 5) fills columns 37 and 38 and rows 5 and 6 of the
// sheet. Pixel (5, 5) would be painted if the frame's place were left out, and (39, 5) if the
// brush came out too wide.
TEST_F(BkSpriteTest, StampWritesRelativeToTheCurrentFrame) {
  auto sheet = rt::make<display::BitmapData>(64, 32, true, 0u);
  auto target = sprite();
  target->loadGraphic(sheet, true, 32, 32);
  target->animation->set_frameIndex(1);  // region (32, 0, 32, 32)
  ASSERT_EQ(target->frame->frame->x, 32);
  auto brush = sprite();
  brush->makeGraphic(2, 2, 0xFFFF0000);

  for (bool pixelPerfect : {false, true}) {
    // Wiped before each way of drawing, or the red left by the first pass would satisfy the checks
    // of the second.
    sheet->fillRect(sheet->rect(), 0);
    target->pixelPerfectRender = pixelPerfect;  // the plain copy and the matrix path
    target->stamp(*brush, 5, 5);
    EXPECT_EQ(sheet->getPixel32(37, 5), 0xFFFF0000u) << pixelPerfect;
    EXPECT_EQ(sheet->getPixel32(38, 6), 0xFFFF0000u) << pixelPerfect;
    EXPECT_EQ(sheet->getPixel32(5, 5), 0u) << pixelPerfect;
    EXPECT_EQ(sheet->getPixel32(39, 5), 0u) << pixelPerfect;
  }
}

TEST_F(BkSpriteTest, StampingASharedGraphicChangesEverySpriteShowingIt) {
  auto a = sprite();
  auto b = sprite();
  a->makeGraphic(10, 10, 0xFF000000);
  b->makeGraphic(10, 10, 0xFF000000);
  auto brush = sprite();
  brush->makeGraphic(1, 1, 0xFF00FF00);
  // Both canvases came from the cache under the same size and colour, so the pixel is written into
  // the one bitmap they share.
  a->stamp(*brush, 3, 4);
  EXPECT_EQ(b->get_pixels()->getPixel32(3, 4), 0xFF00FF00u);
}

TEST_F(BkSpriteTest, StampedBrushIsDrawnWithItsScaleAroundItsOrigin) {
  auto target = sprite();
  // The last argument asks for a graphic of its own, so the stamp does not paint over one that is
  // cached for other sprites of this size and colour.
  target->makeGraphic(20, 20, 0xFF000000, true);
  auto brush = sprite();
  brush->makeGraphic(2, 2, 0xFFFFFFFF);
  brush->scale->set(2, 2);  // origin (1, 1): covers (-1..3) around the stamp point
  target->stamp(*brush, 5, 5);
  auto px = target->get_pixels();
  // With the stamp at 5 the brush reaches from 5 - 1 = 4 up to, but not including, 5 + 3 = 8.
  // Pixels 4 and 7 are its outermost ones, and 3 and 8 lie just outside.
  EXPECT_EQ(px->getPixel32(4, 4), 0xFFFFFFFFu);
  EXPECT_EQ(px->getPixel32(7, 7), 0xFFFFFFFFu);
  EXPECT_EQ(px->getPixel32(8, 8), 0xFF000000u);
  EXPECT_EQ(px->getPixel32(3, 3), 0xFF000000u);
}

// The step reads the five motion points, the draw the scratch point, the
// scroll factor and the sprite's four: made in that order, each set shares
// as few cache lines as it can.
TEST_F(BkSpriteTest, ASpritesPointsLieSideBySideInTheOrderTheStepAndDrawReadThem) {
  // A point taken from the pool would lie wherever it was first made, so the pool is emptied
  // before the sprite asks for its points.
  BkPoint::get_pool().clear();
  FreshPointCells fresh;
  auto s = sprite(5, 6);
  const BkPoint* inOrder[] = {s->_point.get(),      s->last.get(),         s->velocity.get(),
                              s->acceleration.get(), s->drag.get(),         s->maxVelocity.get(),
                              s->scrollFactor.get(), s->offset.get(),       s->origin.get(),
                              s->scale.get(),        s->_halfSize.get()};
  // Addresses are compared as bytes: each point must start exactly sizeof(BkPoint) after the one
  // before. A point added to the sprite in between, or made in another order, breaks the chain at
  // the index shown.
  for (size_t i = 1; i < std::size(inOrder); ++i) {
    EXPECT_EQ(reinterpret_cast<const char*>(inOrder[i]), reinterpret_cast<const char*>(inOrder[i - 1]) + sizeof(BkPoint))
        << "point " << i;
  }
  EXPECT_EQ(s->last->x(), 5);
  EXPECT_EQ(s->maxVelocity->x(), 10000);
  EXPECT_EQ(s->scrollFactor->x(), 1);
  EXPECT_EQ(s->scale->y(), 1);
}

}  // namespace
}  // namespace brindlekit::testing
