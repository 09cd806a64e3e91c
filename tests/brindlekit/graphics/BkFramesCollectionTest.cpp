/*
 * Checks the list of frames that belongs to a graphic: how frames enter it, how they are found,
 * and what is left once it is destroyed. Each test starts with an empty ATLAS collection over a 10
 * by 10 graphic, and that size is what rectangles are clamped to. A frame goes into the ordered
 * list and, if it has a name, into a hash as well, so the rules on repeated, unnamed and empty
 * frames decide what the lookups return.
 */
#include "brindlekit/graphics/frames/BkFramesCollection.h"

#include "brindlekit/graphics/frames/BkFrame.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

class BkFramesCollectionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because the graphic is made through the engine state it prepares.
    GraphicsFixture::SetUp();
    graphic = BkGraphic::fromRectangle(10, 10, 0xFFFFFFFF);
    atlas = rt::make<BkFramesCollection>(graphic, BkFrameCollectionType::ATLAS);
  }

  rt::Ref<BkFrame> add(double x, double y, double w, double h, std::optional<std::string> name = std::nullopt) {
    return atlas->addAtlasFrame(BkRect::get(x, y, w, h), BkPoint::get(w, h), BkPoint::get(0, 0), std::move(name));
  }

  rt::Ref<BkGraphic> graphic;
  rt::Ref<BkFramesCollection> atlas;
};

TEST_F(BkFramesCollectionTest, FirstFrameUnderANameWins) {
  auto first = add(0, 0, 2, 2, "a");
  auto second = add(4, 4, 2, 2, "a");
  // The second rectangle is dropped without an error: the caller gets the frame already filed
  // under the name.
  EXPECT_EQ(second, first);
  EXPECT_EQ(atlas->get_numFrames(), 1);
  auto stray = rt::make<BkFrame>(graphic);
  stray->name = "a";
  // pushFrame follows the same rule, so its result may be a different frame from the one passed
  // in.
  EXPECT_EQ(atlas->pushFrame(stray), first);
  EXPECT_EQ(atlas->get_numFrames(), 1);
}

TEST_F(BkFramesCollectionTest, RectanglesAreClampedToTheBitmap) {
  struct Case {
    double x, y, w, h;
    double ex, ey, ew, eh;
  };
  // Both edges are clamped, then the size is taken between them: -5 to 15 becomes 0 to 10, and 8
  // to 13 becomes 8 to 10, width 2. A rectangle starting at 12 collapses to width 0 at the edge
  // while its height stays 4.
  const Case cases[] = {
      {-5, -5, 20, 20, 0, 0, 10, 10},
      {12, 0, 4, 4, 10, 0, 0, 4},  // entirely right of the bitmap
      {8, 8, 5, 5, 8, 8, 2, 2},
  };
  for (const Case& c : cases) {
    // The frames are unnamed, so the cases cannot return one another's frame.
    auto frame = atlas->addAtlasFrame(BkRect::get(c.x, c.y, c.w, c.h), BkPoint::get(7, 8), BkPoint::get(1, 2));
    EXPECT_EQ(frame->frame->x, c.ex);
    EXPECT_EQ(frame->frame->y, c.ey);
    EXPECT_EQ(frame->frame->width, c.ew);
    EXPECT_EQ(frame->frame->height, c.eh);
    // Source size and offset are those passed, not adjusted.
    EXPECT_EQ(frame->sourceSize->x(), 7);
    EXPECT_EQ(frame->offset->y(), 2);
  }
}

TEST_F(BkFramesCollectionTest, SpriteSheetFrameTakesTheClampedSize) {
  auto frame = atlas->addSpriteSheetFrame(BkRect::get(6, 6, 8, 8));
  // The source size follows the clamped rectangle, 10 - 6 = 4, where an atlas frame keeps the size
  // it was given.
  EXPECT_EQ(frame->sourceSize->x(), 4);
  EXPECT_EQ(frame->sourceSize->y(), 4);
  EXPECT_EQ(frame->name, std::nullopt);
}

TEST_F(BkFramesCollectionTest, EmptyFramesAreListedButNotNamed) {
  auto empty = atlas->addEmptyFrame(BkRect::get(0, 0, 5, 6));
  EXPECT_EQ(empty->type, BkFrame::EMPTY);
  EXPECT_EQ(empty->frame->width, 0);
  EXPECT_EQ(empty->sourceSize->y(), 6);
  EXPECT_EQ(atlas->get_numFrames(), 1);
  EXPECT_TRUE(atlas->framesHash.empty());
  EXPECT_EQ(empty->blitMatrix, (BkFrame::MatrixValues{}));  // never computed
}

TEST_F(BkFramesCollectionTest, LookupsByIndexAndName) {
  auto unnamed = add(0, 0, 1, 1);
  auto b = add(1, 1, 1, 1, "b");
  EXPECT_EQ(atlas->getByIndex(1), b);
  EXPECT_EQ(atlas->getByIndex(-1), nullptr);
  // The count is one past the last index and gives null like a negative index, with no exception.
  EXPECT_EQ(atlas->getByIndex(atlas->get_numFrames()), nullptr);
  EXPECT_EQ(atlas->getIndexByName(std::string("b")), 1);
  // No name matches the first frame without one, here index 0, so it is not treated as a failed
  // search.
  EXPECT_EQ(atlas->getIndexByName(std::nullopt), 0);
  EXPECT_EQ(atlas->getIndexByName(std::string("zz")), -1);
  EXPECT_EQ(atlas->getByName("zz"), nullptr);
  EXPECT_EQ(atlas->getFrameIndex(unnamed), 0);
  EXPECT_EQ(atlas->getFrameIndex(rt::make<BkFrame>(graphic)), -1);
}

TEST_F(BkFramesCollectionTest, PlainCollectionHasNoBorderOperation) {
  try {
    atlas->addBorder(BkPoint::get(1, 1));
    // Reached only if nothing was thrown, so a silent return fails the test too.
    FAIL() << "addBorder should throw";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "To be overriden in subclasses");
  }
}

TEST_F(BkFramesCollectionTest, DestroyEndsEveryFrame) {
  auto a = add(0, 0, 1, 1, "a");
  auto b = add(1, 1, 1, 1);
  // Kept by the test because destroy clears the collection's own reference before the pool flag is
  // checked.
  auto border = atlas->border;
  atlas->destroy();
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(b->frame, nullptr);
  EXPECT_TRUE(atlas->frames.empty());
  EXPECT_TRUE(atlas->framesHash.empty());
  EXPECT_EQ(atlas->parent, nullptr);
  EXPECT_FALSE(atlas->type);
  EXPECT_EQ(atlas->border, nullptr);
  EXPECT_TRUE(border->_inPool);
}

TEST_F(BkFramesCollectionTest, CollectionTypesCompareByValue) {
  EXPECT_EQ(BkFrameCollectionType::USER("x").userName(), "x");
  EXPECT_EQ(BkFrameCollectionType::USER("x"), BkFrameCollectionType::USER("x"));
  EXPECT_FALSE(BkFrameCollectionType::USER("x") == BkFrameCollectionType::USER("y"));
  EXPECT_EQ(BkFrameCollectionType::byName("TILES"), BkFrameCollectionType::TILES);
  EXPECT_EQ(BkFrameCollectionType::byName("USER", {"n"}), BkFrameCollectionType::USER("n"));
  // USER needs its name argument, IMAGE refuses one, and an unknown kind throws as well.
  EXPECT_THROW(BkFrameCollectionType::byName("USER"), rt::Error);
  EXPECT_THROW(BkFrameCollectionType::byName("IMAGE", {"extra"}), rt::Error);
  EXPECT_THROW(BkFrameCollectionType::byName("SPRITES"), rt::Error);
  // Collections are filed by value: a USER kind made twice finds the same list.
  auto g = BkGraphic::fromRectangle(2, 2, 0xFF000000);
  // The constructor files the collection with its graphic, so no separate add is needed before the
  // lookup.
  auto user = rt::make<BkFramesCollection>(g, BkFrameCollectionType::USER("mine"));
  EXPECT_EQ(g->getFramesCollections(BkFrameCollectionType::USER("mine")).size(), 1u);
}

}  // namespace
}  // namespace brindlekit::testing
