/*
 * Checks the graphics cache through its keys: how a key is chosen, which graphic it leads to and
 * when that graphic is dropped. The tests put small bitmaps in the cache of a shared fixture, by
 * key or through the cache's own add and create calls, then look at the keys, the size and the
 * destroyed state. Two things run through them: one counter serves all unique keys, and a
 * graphic's persist flag and use count decide whether a clean-up spares it.
 */
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/graphics/GraphicsFixture.h"

namespace brindlekit::testing {
namespace {

class BitmapFrontEndTest : public GraphicsFixture {
 protected:
  // Caches a new 2 × 2 graphic under the key and returns what the cache now holds for it. Tests
  // use it to occupy keys.
  rt::Ref<BkGraphic> cacheUnder(const std::string& key) {
    return cache().addGraphic(rt::make<BkGraphic>(key, patternBitmap(2, 2)));
  }
};

// A free base is returned as it is and leaves the counter alone. Only a taken base moves the
// counter on and gets the number appended.
TEST_F(BitmapFrontEndTest, UniqueKeysShareOneGrowingCounter) {
  EXPECT_EQ(cache().getUniqueKey(), "pixels");
  EXPECT_EQ(cache().lastUniqueKeyIndex(), 0);

  cacheUnder("pixels");
  // Asking for a key does not reserve it. "pixels" came back unchanged above and is refused now
  // only because a graphic has been cached under it.
  EXPECT_EQ(cache().getUniqueKey(), "pixels1");
  EXPECT_EQ(cache().lastUniqueKeyIndex(), 1);

  // The counter is shared by all bases: "img" continues at 2, not 1.
  cacheUnder("img");
  EXPECT_EQ(cache().getUniqueKey(std::string("img")), "img2");
  EXPECT_EQ(cache().lastUniqueKeyIndex(), 2);
}

TEST_F(BitmapFrontEndTest, UniqueKeySkipsTakenNumbers) {
  cacheUnder("a");
  cacheUnder("a1");
  cacheUnder("a2");
  // The numbers 1 and 2 are tried and found taken, so the counter stops at 3.
  EXPECT_EQ(cache().getUniqueKey(std::string("a")), "a3");
  EXPECT_EQ(cache().lastUniqueKeyIndex(), 3);
}

TEST_F(BitmapFrontEndTest, GenerateKeyPrefersUserKeyAndMakesUniqueOnRequest) {
  struct Case {
    // The user key wins over the system key, and with neither the base "pixels" is used.
    BkGraphicKey system, user;
    bool unique;
    std::string expected;
  };
  cacheUnder("taken");
  const Case cases[] = {
      {"sys", std::nullopt, false, "sys"},
      {"sys", "user", false, "user"},
      {std::nullopt, std::nullopt, false, "pixels"},
      {"taken", std::nullopt, false, "taken"},  // not unique: the plain key even though it is cached
      {"free", std::nullopt, true, "free"},     // unique, but nothing holds it yet
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cache().generateKey(c.system, c.user, c.unique), c.expected) << c.expected;
  }
  // The suffix 1 also shows that no case above moved the counter: a free key asked for as unique
  // is returned without a number.
  EXPECT_EQ(cache().generateKey(std::string("taken"), std::nullopt, true), "taken1");
}

// The parts come out as region, frame size, spaces and border, although the region is the last
// argument. A null argument leaves out its part altogether, and fractions such as 0.5 are kept, so
// different spacings give different keys.
TEST_F(BitmapFrontEndTest, KeysWithSpacesAndBordersAppendInFixedOrder) {
  EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("a"), "a");
  EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("a", BkPoint::get(16, 16), nullptr, nullptr,
                                                       BkRect::get(0, 0, 32, 16)),
            "a_Region:0_0_32_16_FrameSize:16_16");
  EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("a", nullptr, BkPoint::get(0.5, 1)), "a_Spaces:0.5_1");
  EXPECT_EQ(BitmapFrontEnd::getKeyWithSpacesAndBorders("k", BkPoint::get(8, 9), BkPoint::get(1, 2),
                                                       BkPoint::get(3, 4), BkRect::get(1, 2, 3, 4)),
            "k_Region:1_2_3_4_FrameSize:8_9_Spaces:1_2_Border:3_4");
}

// A graphic survives if it is persistent or its use count is above zero. A count of -1 is treated
// like 0 here, unlike in removeIfNoUse.
TEST_F(BitmapFrontEndTest, ClearCacheKeepsPersistentAndUsedGraphics) {
  struct Case {
    const char* key;
    bool persist;
    int32_t useCount;
    bool kept;
  };
  const Case cases[] = {
      {"persistent", true, 0, true},
      {"used", false, 1, true},
      {"unused", false, 0, false},
      {"negative", false, -1, false},
  };
  // These references keep the graphics alive after the cache drops them, so isDestroyed can still
  // be asked.
  std::vector<rt::Ref<BkGraphic>> graphics;
  for (const Case& c : cases) {
    auto g = cacheUnder(c.key);
    g->persist = c.persist;
    g->set_destroyOnNoUse(false);  // so setting the count does not remove it already
    g->set_useCount(c.useCount);
    graphics.push_back(g);
  }
  cache().clearCache();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cache().checkCache(std::string(cases[i].key)), cases[i].kept) << cases[i].key;
    EXPECT_EQ(graphics[i]->isDestroyed(), !cases[i].kept) << cases[i].key;
  }
}

// A negative count does not qualify for removal. The second graphic needs no set-up, as a new one
// has no uses and is not persistent.
TEST_F(BitmapFrontEndTest, RemoveIfNoUseNeedsExactlyZeroUses) {
  auto negative = cacheUnder("negative");
  negative->set_destroyOnNoUse(false);
  negative->set_useCount(-1);
  cache().removeIfNoUse(negative);
  EXPECT_TRUE(cache().checkCache(std::string("negative")));

  auto zero = cacheUnder("zero");
  cache().removeIfNoUse(zero);
  EXPECT_FALSE(cache().checkCache(std::string("zero")));
  EXPECT_TRUE(zero->isDestroyed());
}

// Unlike clearCache, reset ignores the persist flag, and it disposes of the bitmap along with the
// graphic.
TEST_F(BitmapFrontEndTest, ResetFreesPersistentGraphicsToo) {
  auto g = cacheUnder("kept");
  g->persist = true;
  cache().reset();
  EXPECT_EQ(cache().size(), 0u);
  EXPECT_TRUE(g->isDestroyed());
  EXPECT_TRUE(g->bitmap->disposed());
}

TEST_F(BitmapFrontEndTest, CreateSharesRectanglesUnlessUnique) {
  auto first = cache().create(1, 1, 0xFFFFFFFF);
  // The key is built from the size and the colour written as a signed 32-bit number, so 0xFFFFFFFF
  // appears as -1. The same size and colour therefore lead to the same graphic.
  EXPECT_EQ(first->key, BkGraphicKey("1x1:-1"));
  EXPECT_EQ(cache().create(1, 1, 0xFFFFFFFF), first);
  auto unique = cache().create(1, 1, 0xFFFFFFFF, true);
  EXPECT_NE(unique, first);
  EXPECT_NE(unique->key, first->key);
}

// The second add recognises the bitmap object itself and returns the graphic that already shows
// it, without making another key.
TEST_F(BitmapFrontEndTest, AddingOneBitmapTwiceGivesOneGraphic) {
  auto bitmap = patternBitmap(4, 4);
  auto first = cache().add(bitmap);
  ASSERT_TRUE(first);
  EXPECT_EQ(cache().add(bitmap), first);
  EXPECT_EQ(cache().findKeyForBitmap(bitmap), first->key);
}

// The lookup must follow what each cached graphic shows at the moment, not the bitmap it was added
// with. The test changes the bitmap, removes the key and lets another graphic take the key over.
TEST_F(BitmapFrontEndTest, ABitmapIsFoundUnderTheKeyThatShowsItNow) {
  auto bitmap = patternBitmap(4, 4);
  auto graphic = cache().add(bitmap, false, std::string("shown"));
  ASSERT_TRUE(graphic);
  auto other = patternBitmap(2, 2);
  graphic->set_bitmap(other);  // the graphic moves on to another bitmap
  EXPECT_EQ(cache().findKeyForBitmap(other), std::optional<std::string>("shown"));
  EXPECT_EQ(cache().findKeyForBitmap(bitmap), std::nullopt);
  cache().removeByKey(std::string("shown"));
  EXPECT_EQ(cache().findKeyForBitmap(other), std::nullopt);
  // A key taken over by another graphic answers for that graphic's bitmap only.
  auto again = cache().add(bitmap, false, std::string("shown"));
  // The new graphic replaces the earlier one under "shown". The earlier one is still referenced by
  // this test, but the lookup no longer finds its bitmap.
  auto taker = rt::make<BkGraphic>(std::string("shown"), other);
  cache().addGraphic(taker);
  EXPECT_EQ(cache().findKeyForBitmap(bitmap), std::nullopt);
  EXPECT_EQ(cache().findKeyForBitmap(other), std::optional<std::string>("shown"));
}

TEST_F(BitmapFrontEndTest, AddOfAnUnknownAssetGivesNullAndCachesNothing) {
  EXPECT_EQ(cache().add(std::string("nowhere.png")), nullptr);
  EXPECT_EQ(cache().size(), 0u);
}

TEST_F(BitmapFrontEndTest, NullArgumentsAreNoOps) {
  cacheUnder("x");
  cache().remove(nullptr);
  cache().removeByKey(std::nullopt);
  cache().removeKey(std::nullopt);
  cache().removeIfNoUse(nullptr);
  // The one cached graphic is still there, so no null was taken to mean everything.
  EXPECT_EQ(cache().size(), 1u);
}

TEST_F(BitmapFrontEndTest, WhitePixelIsAPersistentWhiteFrameMadeOnce) {
  rt::Ref<BkFrame> white = cache().get_whitePixel();
  ASSERT_TRUE(white);
  EXPECT_EQ(white->parent->key, BkGraphicKey("whitePixels"));
  EXPECT_TRUE(white->parent->persist);
  EXPECT_EQ(white->parent->bitmap->getPixel32(9, 9), 0xFFFFFFFFu);
  EXPECT_EQ(cache().get_whitePixel(), white);
  // The persist flag is what carries the white pixel's graphic through this call.
  cache().clearCache();
  EXPECT_TRUE(cache().checkCache(std::string("whitePixels")));
}

TEST_F(BitmapFrontEndTest, OnAssetsReloadReloadsGraphicsWithASource) {
  assets["hero.png"] = patternBitmap(3, 3);
  auto graphic = cache().add(std::string("hero.png"));
  ASSERT_TRUE(graphic);
  // The new picture has another size, so the checks can tell a reload from the old data. The
  // graphic is updated in place, and the reference taken before the reload sees 5 × 4.
  assets["hero.png"] = patternBitmap(5, 4);
  cache().onAssetsReload();
  EXPECT_EQ(graphic->width, 5);
  EXPECT_EQ(graphic->height, 4);
}

}  // namespace
}  // namespace brindlekit::testing
