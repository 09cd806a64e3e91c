/*
 * Checks the graphic, a bitmap with an optional cache key, and the rules by which the cache
 * shares, copies and drops it. The factory functions look for an existing entry first, and asking
 * for a unique graphic leads to a new bitmap or a numbered key instead. Later tests follow a
 * graphic to its end through its use count, the destroyOnNoUse switch or direct removal, and check
 * what stays readable afterwards. The rest covers the frame collections filed with a graphic and
 * reloading from its asset. The fixture's assets map stands behind the loader, and loads counts
 * the requests per key.
 */
#include "brindlekit/graphics/BkGraphic.h"

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/graphics/frames/BkImageFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/graphics/GraphicsFixture.h"

namespace brindlekit::testing {
namespace {

using BkGraphicTest = GraphicsFixture;

TEST_F(BkGraphicTest, AssetKeyIsLoadedOnceAndUniqueCopiesCountUp) {
  assets["hero.png"] = patternBitmap(4, 3);
  auto first = BkGraphic::fromAssetKey("hero.png");
  ASSERT_TRUE(first);
  EXPECT_EQ(BkGraphic::fromAssetKey("hero.png"), first);
  EXPECT_EQ(loads["hero.png"], 1);
  EXPECT_EQ(first->assetsKey, BkGraphicKey("hero.png"));
  EXPECT_EQ(first->width, 4);
  EXPECT_EQ(first->height, 3);

  // Asking for a unique graphic while the key is taken copies the bitmap and adds the first free
  // number to the key.
  auto copy = BkGraphic::fromAssetKey("hero.png", true);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, first);
  EXPECT_NE(copy->bitmap, first->bitmap);
  EXPECT_EQ(copy->key, BkGraphicKey("hero.png1"));
  EXPECT_TRUE(copy->unique);
}

TEST_F(BkGraphicTest, FirstUniqueRequestTakesThePlainKey) {
  assets["hero.png"] = patternBitmap(2, 2);
  auto unique = BkGraphic::fromAssetKey("hero.png", true);
  // With the key still free, a unique graphic takes it unnumbered, and a later ordinary request
  // then shares that graphic.
  EXPECT_EQ(unique->key, BkGraphicKey("hero.png"));
  EXPECT_EQ(BkGraphic::fromAssetKey("hero.png"), unique);
}

TEST_F(BkGraphicTest, UnknownAssetGivesNull) {
  EXPECT_EQ(BkGraphic::fromAssetKey("missing.png"), nullptr);
  // The last argument turns caching off; a missing asset gives null either way and leaves no entry
  // behind.
  EXPECT_EQ(BkGraphic::fromAssetKey("missing.png", false, std::nullopt, false), nullptr);
  EXPECT_EQ(cache().size(), 0u);
}

TEST_F(BkGraphicTest, FromGraphicReturnsTheSourceUnlessUnique) {
  assets["a.png"] = patternBitmap(2, 2);
  auto source = BkGraphic::fromAssetKey("a.png");
  // The key passed here has no effect, because without unique the source itself is returned.
  EXPECT_EQ(BkGraphic::fromGraphic(source, false, std::string("other")), source);

  auto copy = BkGraphic::fromGraphic(source, true);
  EXPECT_NE(copy, source);
  EXPECT_NE(copy->bitmap, source->bitmap);
  EXPECT_EQ(copy->bitmap->getPixel32(1, 1), source->bitmap->getPixel32(1, 1));
  EXPECT_TRUE(copy->unique);
  // The copy has its own cache key but remembers the asset it came from.
  EXPECT_EQ(copy->assetsKey, source->assetsKey);
  EXPECT_EQ(cache().get(copy->key), copy);
}

TEST_F(BkGraphicTest, RectangleKeysAndUniqueness) {
  auto red = BkGraphic::fromRectangle(10, 10, 0xFFFF0000);
  // The colour is written into the key as a signed 32-bit number: 0xFFFF0000 is 4294901760, less
  // 4294967296 gives -65536.
  EXPECT_EQ(red->key, BkGraphicKey("10x10:-65536"));
  EXPECT_EQ(red->bitmap->getPixel32(9, 9), 0xFFFF0000u);
  EXPECT_EQ(BkGraphic::fromRectangle(10, 10, 0xFFFF0000), red);
  auto third = BkGraphic::fromRectangle(10, 10, 0xFFFF0000, true);
  EXPECT_NE(third, red);
  EXPECT_FALSE(third->unique);  // unique only changes the key
  EXPECT_EQ(BkGraphic::rectangleKey(16, 8, 0xFFFFFFFF), "16x8:-1");
}

TEST_F(BkGraphicTest, UncachedGraphicHasNoKeyAndLeavesTheCacheAlone) {
  auto bitmap = patternBitmap(2, 2);
  // Unique still forces a copy of the bitmap, but without caching the wanted key is dropped and
  // the unique flag stays off.
  auto graphic = BkGraphic::createGraphic(bitmap, std::string("wanted"), true, false);
  EXPECT_EQ(graphic->key, std::nullopt);
  EXPECT_FALSE(graphic->unique);
  EXPECT_NE(graphic->bitmap, bitmap);
  EXPECT_EQ(cache().size(), 0u);
}

TEST_F(BkGraphicTest, FromBitmapDataFindsTheCachedBitmapAndCopiesItsSource) {
  assets["s.png"] = patternBitmap(2, 2);
  auto cached = BkGraphic::fromAssetKey("s.png");
  // The cache is searched by bitmap as well, so wrapping a cached bitmap again gives the graphic
  // that holds it.
  EXPECT_EQ(BkGraphic::fromBitmapData(cached->bitmap), cached);
  auto copy = BkGraphic::fromBitmapData(cached->bitmap, true);
  EXPECT_EQ(copy->key, BkGraphicKey("s.png1"));
  EXPECT_EQ(copy->assetsKey, BkGraphicKey("s.png"));

  // A caller key already in use returns the graphic under it, whatever its bitmap.
  EXPECT_EQ(BkGraphic::fromBitmapData(patternBitmap(5, 5), false, std::string("s.png")), cached);
}

TEST_F(BkGraphicTest, FromFrameIsCachedUnderGraphicKeyAndFrameName) {
  assets["sheet.png"] = patternBitmap(8, 8);
  auto sheet = BkGraphic::fromAssetKey("sheet.png");
  auto collection = rt::make<BkFramesCollection>(sheet, BkFrameCollectionType::ATLAS);
  auto frame = collection->addAtlasFrame(BkRect::get(2, 2, 4, 4), BkPoint::get(4, 4), BkPoint::get(0, 0),
                                         std::string("walk0"));
  auto graphic = BkGraphic::fromFrame(frame);
  EXPECT_EQ(graphic->key, BkGraphicKey("sheet.png:walk0"));
  // The new bitmap holds just the frame's pixels, so its origin is sheet pixel (2, 2).
  EXPECT_EQ(graphic->bitmap->getPixel32(0, 0), pattern(2, 2));
  EXPECT_EQ(graphic->get_imageFrame()->get_frame()->name, std::optional<std::string>("walk0"));
  EXPECT_EQ(BkGraphic::fromFrame(frame), graphic);
}

TEST_F(BkGraphicTest, UseCountRuleRemovesAndDestroysAtZero) {
  struct Case {
    bool persist;
    bool removed;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    auto g = BkGraphic::fromRectangle(3, 3, 0xFF00FF00);
    g->persist = c.persist;
    // The count goes up to 1 first, so the following 0 is a real drop to no users.
    g->set_useCount(1);
    g->set_useCount(0);
    EXPECT_EQ(g->get_useCount(), 0);
    EXPECT_EQ(g->isDestroyed(), c.removed);
    // 0xFF00FF00 read as a signed number is -16711936, the colour part of the key.
    EXPECT_EQ(cache().checkCache(std::string("3x3:-16711936")), !c.removed);
    // A persistent graphic stays cached under the same key, so the cache is emptied to keep one
    // case from finding another's graphic.
    cache().reset();
  }
}

TEST_F(BkGraphicTest, DestroyOnNoUseRemovesOnlyCachedGraphicsWithoutUsers) {
  auto cached = BkGraphic::fromRectangle(2, 2, 0xFF000000);
  cached->set_destroyOnNoUse(false);
  // Switching the flag on checks at once: the graphic has no users, so it goes without the count
  // changing.
  cached->set_destroyOnNoUse(true);
  EXPECT_TRUE(cached->isDestroyed());
  EXPECT_EQ(cache().size(), 0u);

  // Built directly and without a key, it is not in the cache, and the switch leaves such a graphic
  // alone.
  auto loose = rt::make<BkGraphic>(std::nullopt, patternBitmap(2, 2));
  loose->set_destroyOnNoUse(false);
  loose->set_destroyOnNoUse(true);
  EXPECT_FALSE(loose->isDestroyed());
}

TEST_F(BkGraphicTest, DestroyedGraphicKeepsItsSizeAndCollections) {
  auto g = BkGraphic::fromRectangle(6, 4, 0xFF123456);
  auto image = g->get_imageFrame();
  auto bitmap = g->bitmap;
  cache().remove(g);
  EXPECT_EQ(g->key, std::nullopt);
  // The reference to the bitmap remains although its pixels are gone, so a non-null bitmap does
  // not mean a usable one; ask disposed() for that.
  EXPECT_EQ(g->bitmap, bitmap);
  EXPECT_TRUE(bitmap->disposed());
  EXPECT_EQ(g->width, 6);
  EXPECT_EQ(g->height, 4);
  EXPECT_EQ(image->get_numFrames(), 1);  // not destroyed
  EXPECT_EQ(image->parent, g);
}

TEST_F(BkGraphicTest, ImageFrameIsMadeOnceAndAtlasLookupLeavesAnEmptyList) {
  auto g = BkGraphic::fromRectangle(5, 7, 0xFF0000FF);
  auto image = g->get_imageFrame();
  EXPECT_EQ(g->get_imageFrame(), image);
  EXPECT_EQ(image->get_frame()->frame->width, 5);
  EXPECT_EQ(image->get_frame()->frame->height, 7);
  // A failed lookup still leaves an empty ATLAS list in the map, so the presence of the key does
  // not show that a collection exists.
  EXPECT_EQ(g->get_atlasFrames(), nullptr);
  EXPECT_EQ(g->frameCollections.count(BkFrameCollectionType::ATLAS), 1u);
  EXPECT_TRUE(g->getFramesCollections(BkFrameCollectionType::ATLAS).empty());
}

TEST_F(BkGraphicTest, AtlasFramesIsTheFirstAtlasCollectionWithoutBorder) {
  auto g = BkGraphic::fromRectangle(5, 5, 0xFF0000FF);
  auto bordered = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS, BkPoint::get(1, 1));
  auto plain = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS);
  // The bordered collection was filed first and is passed over, so the choice depends on the
  // border and not just on order.
  EXPECT_EQ(g->get_atlasFrames(), plain);
}

TEST_F(BkGraphicTest, CollectionWithoutTypeIsNotRecorded) {
  auto g = BkGraphic::fromRectangle(2, 2, 0xFF0000FF);
  auto untyped = rt::make<BkFramesCollection>(g, std::nullopt);
  EXPECT_TRUE(g->frameCollections.empty());
  // An explicit add is ignored in the same way as the one made during construction.
  g->addFrameCollection(untyped);
  EXPECT_TRUE(g->frameCollections.empty());
}

TEST_F(BkGraphicTest, UndumpReloadsFromTheAssetAndKeepsTheOldBitmapWhenGone) {
  assets["r.png"] = patternBitmap(2, 2);
  auto g = BkGraphic::fromAssetKey("r.png");
  g->isDumped = true;
  // Swapping in a bitmap of another size makes the reload visible in the graphic's width and
  // height.
  assets["r.png"] = patternBitmap(3, 5);
  g->onContext();
  EXPECT_FALSE(g->isDumped);
  EXPECT_EQ(g->width, 3);
  EXPECT_EQ(g->height, 5);

  auto before = g->bitmap;
  assets.erase("r.png");
  g->isDumped = true;
  // With the asset gone the old bitmap is kept, yet the dumped flag is cleared all the same, so
  // the flag does not tell whether the reload succeeded.
  g->undump();
  EXPECT_FALSE(g->isDumped);
  EXPECT_EQ(g->bitmap, before);
}

TEST_F(BkGraphicTest, EmptyFrameHasTheRequestedSourceSize) {
  auto g = BkGraphic::fromRectangle(2, 2, 0xFF0000FF);
  auto empty = g->getEmptyFrame(BkPoint::get(12, 9));
  // The frame has no area on the sheet; the size asked for is kept as its source size, even beyond
  // the 2 by 2 bitmap.
  EXPECT_EQ(empty->type, BkFrame::EMPTY);
  EXPECT_EQ(empty->frame->width, 0);
  EXPECT_EQ(empty->sourceSize->x(), 12);
  EXPECT_EQ(empty->sourceSize->y(), 9);
}

}  // namespace
}  // namespace brindlekit::testing
