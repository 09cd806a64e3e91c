/*
 * Exercises the factories and lookups of BkImageFrame on a 64 x 32 patterned bitmap that the
 * fixture offers as the asset "tiles.png". Many checks compare identity: an equal request has to
 * return the same collection, and the number of IMAGE collections on the graphic shows whether
 * another one was made. The tests for bordered copies look at the fixture's cache as well, where
 * keys and entry counts show what was painted. The last test makes the same calls through the
 * runtime's class registry and compares the results with those of the direct calls.
 */
#include "brindlekit/graphics/frames/BkImageFrame.h"

#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Member.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit::testing {
namespace {

class BkImageFrameTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    // The asset has to be in place before the graphic is asked for by its key. The expected
    // regions below all follow from this 64 x 32 size.
    assets["tiles.png"] = patternBitmap(64, 32);
    graphic = BkGraphic::fromAssetKey("tiles.png");
    ASSERT_TRUE(graphic);
  }
  void TearDown() override {
    // The test lets go of its graphic before the base fixture tears down what lies under it.
    graphic = nullptr;
    GraphicsFixture::TearDown();
  }
  // A count that stays the same after a second request shows that an existing collection was
  // returned.
  size_t imageCollections() { return graphic->getFramesCollections(BkFrameCollectionType::IMAGE).size(); }
  // A failed ASSERT leaves only this helper, so the calling test runs on. Exact comparison of the
  // doubles works because the expected values are small whole numbers.
  static void expectRect(const rt::Ref<BkFrame>& frame, double x, double y, double width, double height) {
    ASSERT_TRUE(frame && frame->frame);
    EXPECT_EQ(frame->frame->x, x);
    EXPECT_EQ(frame->frame->y, y);
    EXPECT_EQ(frame->frame->width, width);
    EXPECT_EQ(frame->frame->height, height);
  }

  rt::Ref<BkGraphic> graphic;
};

TEST_F(BkImageFrameTest, TheWholeImageIsMadeOnceWhicheverFactoryAsks) {
  auto whole = BkImageFrame::fromGraphic(graphic);
  ASSERT_TRUE(whole);
  expectRect(whole->get_frame(), 0, 0, 64, 32);
  EXPECT_EQ(whole->type, BkFrameCollectionType::IMAGE);
  EXPECT_EQ(BkImageFrame::fromGraphic(graphic), whole);
  // A rectangle that covers the whole bitmap counts as the default region, so it leads to the
  // collection made above.
  EXPECT_EQ(BkImageFrame::fromRectangle(graphic, BkRect::get(0, 0, 64, 32)), whole);
  EXPECT_EQ(BkImageFrame::fromImage(std::string("tiles.png")), whole);
  EXPECT_EQ(graphic->get_imageFrame(), whole);
  EXPECT_EQ(imageCollections(), 1u);
  EXPECT_EQ(BkImageFrame::fromGraphic(nullptr, BkRect::get(0, 0, 1, 1)), nullptr);
  EXPECT_EQ(BkImageFrame::fromImage(std::string("missing.png")), nullptr);
}

TEST_F(BkImageFrameTest, RegionsReachToTheEdgesAreClampedAndFoundAgain) {
  // A width or height of 0 means "up to the edge": 64 - 10 = 54 and 32 - 10 = 22.
  auto corner = BkImageFrame::fromGraphic(graphic, BkRect::get(10, 10, 0, 0));
  expectRect(corner->get_frame(), 10, 10, 54, 22);
  // Asked again with a fresh "to the edges" region: the same collection, not
  // one more on the graphic for every call.
  EXPECT_EQ(BkImageFrame::fromGraphic(graphic, BkRect::get(10, 10, 0, 0)), corner);
  // The spelled-out size finds the same collection, so the match is on the resolved region and not
  // on the zeros passed in.
  EXPECT_EQ(BkImageFrame::fromGraphic(graphic, BkRect::get(10, 10, 54, 22)), corner);
  EXPECT_EQ(imageCollections(), 1u);

  // The region would end at (140, 120) and is cut at the bitmap's edge: 64 - 40 = 24 and 32 - 20 =
  // 12. The frame's source size follows the clamped size, not the requested one.
  auto clamped = BkImageFrame::fromGraphic(graphic, BkRect::get(40, 20, 100, 100));
  expectRect(clamped->get_frame(), 40, 20, 24, 12);
  EXPECT_EQ(clamped->get_frame()->sourceSize->x(), 24);
  EXPECT_EQ(clamped->get_frame()->sourceSize->y(), 12);
}

TEST_F(BkImageFrameTest, EmptyFramesAreCachedBySizeAndNeverFoundAsRegions) {
  auto empty = BkImageFrame::fromEmptyFrame(graphic, BkRect::get(0, 0, 16, 16));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->get_frame()->type, BkFrame::EMPTY);
  EXPECT_EQ(BkImageFrame::fromEmptyFrame(graphic, BkRect::get(5, 5, 16, 16)), empty);  // only the size counts
  EXPECT_NE(BkImageFrame::fromEmptyFrame(graphic, BkRect::get(0, 0, 16, 8)), empty);
  // Only empty frames exist on the graphic so far. A region lookup must pass over them, and being
  // a pure lookup it gives null instead of making something.
  EXPECT_EQ(BkImageFrame::findFrame(graphic, BkRect::get(0, 0, 0, 0)), nullptr);

  auto whole = BkImageFrame::fromGraphic(graphic);
  // The size matches the whole image, but that is a real picture, so the lookup for empty frames
  // has to miss it.
  EXPECT_EQ(BkImageFrame::findEmptyFrame(graphic, BkRect::get(0, 0, 64, 32)), nullptr);
  EXPECT_EQ(BkImageFrame::findFrame(graphic, BkRect::get(0, 0, 64, 32)), whole);
  // The border is part of what is compared: the same region with a (1, 1) border does not match
  // the unbordered collection.
  EXPECT_EQ(BkImageFrame::findFrame(graphic, BkRect::get(0, 0, 64, 32), BkPoint::get(1, 1)), nullptr);

  EXPECT_EQ(BkImageFrame::fromEmptyFrame(nullptr, BkRect::get(0, 0, 4, 4)), nullptr);
  EXPECT_EQ(BkImageFrame::fromEmptyFrame(graphic, nullptr), nullptr);
}

TEST_F(BkImageFrameTest, BordersShaveTheFrameAndAreCachedWithTheirSum) {
  auto whole = BkImageFrame::fromGraphic(graphic);
  // The border is taken off on every side, so 64 x 32 becomes 62 x 30, starting at (1, 1).
  auto bordered = rt::dynamicCast<BkImageFrame>(whole->addBorder(BkPoint::get(1, 1)));
  ASSERT_TRUE(bordered);
  EXPECT_NE(bordered, whole);
  EXPECT_EQ(bordered->border->x(), 1);
  EXPECT_EQ(bordered->border->y(), 1);
  expectRect(bordered->get_frame(), 1, 1, 62, 30);
  expectRect(whole->get_frame(), 0, 0, 64, 32);  // the original is untouched
  EXPECT_EQ(whole->addBorder(BkPoint::weak(1, 1)), bordered);
  // The region passed here is the one already shaved, together with the border that shaved it. A
  // null border matches only the unbordered collection, as the next two checks show.
  EXPECT_TRUE(bordered->equals(BkRect::get(1, 1, 62, 30), BkPoint::get(1, 1)));
  EXPECT_FALSE(bordered->equals(BkRect::get(1, 1, 62, 30), nullptr));
  EXPECT_TRUE(whole->equals(BkRect::get(0, 0, 64, 32), nullptr));

  // Borders add up to (1 + 2, 1 + 1) = (3, 2). The three collections counted below are the whole
  // image, the bordered one and this one; the repeated request above added none.
  auto twice = rt::dynamicCast<BkImageFrame>(bordered->addBorder(BkPoint::get(2, 1)));
  EXPECT_EQ(twice->border->x(), 3);
  EXPECT_EQ(twice->border->y(), 2);
  EXPECT_EQ(imageCollections(), 3u);
}

TEST_F(BkImageFrameTest, FramesOfOtherCollectionsGiveTheirRegionOnly) {
  auto region = BkImageFrame::fromGraphic(graphic, BkRect::get(8, 4, 16, 8));
  // Naming the frame does not stop fromFrame from returning the collection that already holds it.
  region->get_frame()->name = "tolp";
  EXPECT_EQ(BkImageFrame::fromFrame(region->get_frame()), region);

  auto atlas = rt::make<BkFramesCollection>(graphic, BkFrameCollectionType::ATLAS);
  // This frame has a name, an offset and a source size larger than its rectangle, so the checks
  // below can tell that only the rectangle is carried over.
  auto named = atlas->addAtlasFrame(BkRect::get(30, 2, 10, 10), BkPoint::get(12, 12), BkPoint::get(1, 1),
                                    std::string("duv"));
  auto copy = BkImageFrame::fromFrame(named);
  ASSERT_TRUE(copy);
  expectRect(copy->get_frame(), 30, 2, 10, 10);
  EXPECT_EQ(copy->get_frame()->name, std::nullopt);
  EXPECT_EQ(copy->get_frame()->offset->x(), 0);
  EXPECT_EQ(copy->parent, graphic);
  EXPECT_EQ(BkImageFrame::fromFrame(named), copy);
}

TEST_F(BkImageFrameTest, BorderedCopiesAreCachedUnderTheirKey) {
  // The cache already holds entries at this point, so the test compares differences and not
  // absolute sizes.
  const size_t before = cache().size();
  // Neither border nor region: the source's own whole image, nothing copied.
  EXPECT_EQ(BkImageFrame::fromBitmapAddSpacesAndBorders(graphic), BkImageFrame::fromGraphic(graphic));
  EXPECT_EQ(cache().size(), before);

  // The border surrounds the picture: 64 + 2 * 2 = 68 wide and 32 + 2 * 3 = 38 high. Source pixel
  // (0, 0) therefore lands at (2, 3).
  auto bordered = BkImageFrame::fromBitmapAddSpacesAndBorders(graphic, BkPoint::get(2, 3));
  ASSERT_TRUE(bordered);
  ASSERT_TRUE(cache().get(std::string("tiles.png_Border:2_3")));
  EXPECT_EQ(bordered->parent, cache().get(std::string("tiles.png_Border:2_3")));
  EXPECT_EQ(bordered->parent->width, 68);
  EXPECT_EQ(bordered->parent->height, 38);
  EXPECT_EQ(bordered->border->x(), 2);
  expectRect(bordered->get_frame(), 2, 3, 64, 32);
  EXPECT_EQ(bordered->parent->bitmap->getPixel32(2, 3), pattern(0, 0));
  EXPECT_EQ(BkImageFrame::fromBitmapAddSpacesAndBorders(graphic, BkPoint::get(2, 3)), bordered);
  EXPECT_EQ(cache().size(), before + 1);

  // The region goes into the key ahead of the border, which keeps this copy apart from copies of
  // the whole image. Source pixel (4, 4) lands at (1, 1), just inside the border.
  auto piece = BkImageFrame::fromBitmapAddSpacesAndBorders(graphic, BkPoint::get(1, 1), BkRect::get(4, 4, 8, 8));
  ASSERT_TRUE(piece);
  EXPECT_TRUE(cache().get(std::string("tiles.png_Region:4_4_8_8_Border:1_1")));
  expectRect(piece->get_frame(), 1, 1, 8, 8);
  EXPECT_EQ(piece->parent->bitmap->getPixel32(1, 1), pattern(4, 4));

  EXPECT_EQ(BkImageFrame::fromBitmapAddSpacesAndBorders(nullptr, BkPoint::get(1, 1)), nullptr);
}

TEST_F(BkImageFrameTest, BorderedCopiesOfFramesArePaintedAnewEveryTime) {
  auto region = BkImageFrame::fromGraphic(graphic, BkRect::get(8, 4, 16, 8));
  const size_t before = cache().size();
  auto first = BkImageFrame::fromFrameAddSpacesAndBorders(region->get_frame(), BkPoint::get(1, 1));
  auto second = BkImageFrame::fromFrameAddSpacesAndBorders(region->get_frame(), BkPoint::get(1, 1));
  ASSERT_TRUE(first && second);
  // Equal arguments still give separate graphics, so a caller who wants to reuse the result has to
  // keep it.
  EXPECT_NE(first->parent, second->parent);
  EXPECT_EQ(cache().size(), before + 4);  // each call: the painted frame and its bordered copy
  expectRect(first->get_frame(), 1, 1, 16, 8);
  // The region starts at (8, 4), and the border moves that pixel to (1, 1).
  EXPECT_EQ(first->parent->bitmap->getPixel32(1, 1), pattern(8, 4));
}

TEST_F(BkImageFrameTest, CollectionsAreMadeAndReadByName) {
  // The classes must be registered before findClass can find one by name.
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.graphics.frames.BkImageFrame");
  ASSERT_NE(info, nullptr);
  auto callStatic = [&](const char* name, std::vector<rt::Dynamic> args) {
    const rt::Member* member = info->findStatic(name);
    // ASSERT macros cannot be used in a lambda that returns a value. The exception makes the test
    // fail and carries the missing name.
    if (!member) throw std::runtime_error(name);
    return member->staticFunction->call(args);
  };
  rt::Dynamic whole = callStatic("fromImage", {"tiles.png"});
  ASSERT_TRUE(whole.isInstance());
  EXPECT_EQ(whole.asInstance(), BkImageFrame::fromGraphic(graphic));
  EXPECT_TRUE(rt::Type::isOfType(whole, rt::ClassRegistry::instance().classOf<BkFramesCollection>()));
  // The property "frame" is answered by the same frame that get_frame returns.
  EXPECT_EQ(rt::Reflect::getProperty(whole, "frame").asInstance(), BkImageFrame::fromGraphic(graphic)->get_frame());
  EXPECT_EQ(rt::Reflect::getProperty(whole, "numFrames").asInt(), 1);  // the base collection's members

  rt::Dynamic region = callStatic("fromGraphic", {rt::Dynamic(graphic), rt::Dynamic(BkRect::get(4, 4, 8, 8))});
  EXPECT_EQ(callStatic("findFrame", {rt::Dynamic(graphic), rt::Dynamic(BkRect::get(4, 4, 8, 8))}).asInstance(),
            region.asInstance());
  std::vector<rt::Dynamic> borderArgs{rt::Dynamic(BkPoint::get(1, 1))};
  rt::Dynamic bordered = rt::Reflect::callMethod(region, "addBorder", borderArgs);
  // The 8 x 8 region at (4, 4), shaved by 1 on each side, is 6 x 6 at (5, 5).
  std::vector<rt::Dynamic> equalsArgs{rt::Dynamic(BkRect::get(5, 5, 6, 6)), rt::Dynamic(BkPoint::get(1, 1))};
  EXPECT_TRUE(rt::Reflect::callMethod(bordered, "equals", equalsArgs).asBool());
  EXPECT_TRUE(callStatic("fromFrame", {rt::Dynamic()}).isNull());
}

}  // namespace
}  // namespace brindlekit::testing
