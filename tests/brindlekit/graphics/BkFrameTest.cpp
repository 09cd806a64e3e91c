/*
 * Checks a frame, a rectangle of a sheet that may be trimmed, turned or mirrored in storage, as
 * the upright picture it stands for. Tests mostly build frames through atlasFrame, then compare
 * cached matrices or painted pixels with values worked out by hand. Sheets filled from pattern
 * make a wrong turn or offset visible as a wrong colour, and turnedSheet stores a picture by the
 * inverse of the turn that painting has to undo. Later tests cover cutting, copying into an
 * existing frame, ordering by number in the name, and the return of pooled parts.
 */
#include "brindlekit/graphics/frames/BkFrame.h"

#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/graphics/GraphicsFixture.h"

namespace brindlekit::testing {
namespace {

using Values = BkFrame::MatrixValues;

// Lists the fields in the order the cached arrays use, so a matrix and an array compare directly.
Values valuesOf(const display::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

class BkFrameTest : public GraphicsFixture {
 protected:
  // Here fw and fh are the size as stored, before any turning back. A negative sw or sh means
  // untrimmed, so the source size becomes the upright size. Each call makes its own collection,
  // because a collection hands back its existing frame when a name is repeated.
  rt::Ref<BkFrame> atlasFrame(const rt::Ref<BkGraphic>& g, double fx, double fy, double fw, double fh, int angle,
                              double ox = 0, double oy = 0, double sw = -1, double sh = -1,
                              std::optional<std::string> name = std::nullopt, bool flipX = false) {
    auto collection = rt::make<BkFramesCollection>(g, BkFrameCollectionType::ATLAS);
    collections.push_back(collection);
    // A quarter turn swaps the sides: a rectangle stored 10 by 20 at 90 degrees is 20 by 10
    // upright.
    double uw = angle == 0 ? fw : fh, uh = angle == 0 ? fh : fw;
    return collection->addAtlasFrame(BkRect::get(fx, fy, fw, fh), BkPoint::get(sw < 0 ? uw : sw, sh < 0 ? uh : sh),
                                     BkPoint::get(ox, oy), std::move(name), angle, flipX);
  }

  // A W x H upright picture stored turned in a bitmap at (fx, fy); every
  // picture pixel U(ux, uy) has its own colour.
  rt::Ref<BkGraphic> turnedSheet(int angle, int W, int H, int fx, int fy) {
    // The sheet is fixed at 16 by 16, so the turned picture placed at (fx, fy) has to fit inside
    // it.
    auto bitmap = rt::make<display::BitmapData>(16, 16, true, 0u);
    for (int uy = 0; uy < H; ++uy) {
      for (int ux = 0; ux < W; ++ux) {
        int sx, sy;
        // With W = 4, upright (0, 0) is written to stored (0, 3), and turning that back gives (4 -
        // 1 - 3, 0), the same pixel.
        if (angle == 90) {  // stored (sx, sy) shows upright (fh - 1 - sy, sx), fh = W
          sx = uy;
          sy = W - 1 - ux;
        } else {  // -90: stored (sx, sy) shows upright (sy, fw - 1 - sx), fw = H
          // With H = 3, upright (0, 0) is written to stored (2, 0). An angle other than 90 lands
          // here, so callers pass just 90 or -90.
          sx = H - 1 - uy;
          sy = ux;
        }
        bitmap->setPixel32(fx + sx, fy + sy, pattern(ux + 100, uy + 100));
      }
    }
    return BkGraphic::fromBitmapData(bitmap);
  }

  // Holds the collections for the length of the test, so a frame's collection does not go away
  // when atlasFrame returns.
  std::vector<rt::Ref<BkFramesCollection>> collections;
};

TEST_F(BkFrameTest, CachedMatricesForEachStorageAngle) {
  auto g = BkGraphic::fromRectangle(64, 64, 0xFFFFFFFF);
  const double fx = 3, fy = 5, fw = 10, fh = 20, ox = 2, oy = 7;
  struct Case {
    int angle;
    Values blit, tile;
  };
  // The blit matrix maps sheet coordinates and the tile matrix maps coordinates within the
  // rectangle; both must bring the upright top left corner to the offset (2, 7). At 90 degrees
  // that corner is the stored bottom left, sheet (3, 25): x = -25 + 27 = 2 and y = 3 + 4 = 7. At
  // -90 it is the stored top right, sheet (13, 5): x = 5 - 3 = 2 and y = -13 + 20 = 7.
  const Case cases[] = {
      {0, {1, 0, 0, 1, ox - fx, oy - fy}, {1, 0, 0, 1, ox, oy}},
      {90, {0, 1, -1, 0, fy + fh + ox, oy - fx}, {0, 1, -1, 0, fh + ox, oy}},
      {-90, {0, -1, 1, 0, ox - fy, fx + fw + oy}, {0, -1, 1, 0, ox, fw + oy}},
  };
  for (const Case& c : cases) {
    auto frame = atlasFrame(g, fx, fy, fw, fh, c.angle, ox, oy);
    EXPECT_EQ(frame->blitMatrix, c.blit) << c.angle;
    ASSERT_TRUE(frame->tileMatrix);
    EXPECT_EQ(*frame->tileMatrix, c.tile) << c.angle;
  }
}

TEST_F(BkFrameTest, PrepareMatrixCombinesRequestedAndOwnFlips) {
  auto g = BkGraphic::fromRectangle(64, 64, 0xFFFFFFFF);
  // The fractional source width 10.9 is there to show truncation: the mirrored case below must
  // move by 10, not 10.9 or 11.
  auto plain = atlasFrame(g, 0, 0, 10, 6, 0, 0, 0, 10.9, 6);
  display::Matrix m;
  EXPECT_EQ(valuesOf(plain->prepareMatrix(m)), *plain->tileMatrix);

  // A frame stored mirrored, drawn without a flip, is mirrored back: scale
  // (-1, 1), then moved right by the truncated source width.
  auto mirrored = atlasFrame(g, 0, 0, 10, 6, 0, 0, 0, 10.9, 6, std::nullopt, true);
  EXPECT_EQ(valuesOf(mirrored->prepareMatrix(m, 0, false)), (Values{-1, 0, 0, 1, 10, 0}));
  // The requested flip cancels the stored one, leaving the plain tile matrix.
  EXPECT_EQ(valuesOf(mirrored->prepareMatrix(m, 0, true)), *mirrored->tileMatrix);

  BkG::renderBlit = true;
  BkG::renderTile = false;
  // With blitting on and tiles off, the angle, the flip asked for and the frame's own mirroring
  // are all ignored, and the matrix is the identity.
  EXPECT_EQ(valuesOf(mirrored->prepareMatrix(m, 90, false, true)), (Values{1, 0, 0, 1, 0, 0}));
}

TEST_F(BkFrameTest, UvHoldsTextureEdges) {
  auto g = BkGraphic::fromRectangle(64, 64, 0xFFFFFFFF);
  auto frame = atlasFrame(g, 16, 32, 16, 16, 0);
  EXPECT_DOUBLE_EQ(frame->uv->x, 0.25);
  EXPECT_DOUBLE_EQ(frame->uv->y, 0.5);
  // Despite their names, width and height hold the right and bottom edges as fractions of the
  // texture: (16 + 16) / 64 = 0.5 and (32 + 16) / 64 = 0.75.
  EXPECT_DOUBLE_EQ(frame->uv->width, 0.5);
  EXPECT_DOUBLE_EQ(frame->uv->height, 0.75);
}

TEST_F(BkFrameTest, PaintPutsTheTrimmedRectangleAtItsOffset) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(16, 16));
  // A 3 by 2 rectangle at sheet (4, 2) sits at offset (1, 2) in a 6 by 5 box, so it fills columns
  // 1 to 3 of rows 2 and 3. Output (2, 3) therefore shows sheet pixel (5, 3), and the margin stays
  // transparent.
  auto frame = atlasFrame(g, 4, 2, 3, 2, 0, 1, 2, 6, 5);
  auto out = frame->paint();
  ASSERT_EQ(out->width(), 6);
  ASSERT_EQ(out->height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 1 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(out->getPixel32(x, y), inside ? pattern(4 + x - 1, 2 + y - 2) : 0u) << x << "," << y;
    }
  }
}

TEST_F(BkFrameTest, PaintTurnsStoredRectanglesUpright) {
  const int W = 4, H = 3;
  for (int angle : {90, -90}) {
    auto g = turnedSheet(angle, W, H, 5, 6);
    // The stored rectangle is the upright picture turned: H wide, W high.
    auto frame = atlasFrame(g, 5, 6, H, W, angle);
    auto out = frame->paint();
    // The result has the upright size W by H, although the rectangle in the sheet is H by W.
    ASSERT_EQ(out->width(), W);
    ASSERT_EQ(out->height(), H);
    for (int uy = 0; uy < H; ++uy) {
      for (int ux = 0; ux < W; ++ux) {
        EXPECT_EQ(out->getPixel32(ux, uy), pattern(ux + 100, uy + 100)) << angle << ": " << ux << "," << uy;
      }
    }
  }
}

TEST_F(BkFrameTest, PaintRotatedAndFlippedGoldenPixels) {
  const int W = 4, H = 3;
  auto g = BkGraphic::fromBitmapData(patternBitmap(16, 16));
  auto frame = atlasFrame(g, 2, 1, W, H, 0);
  struct Case {
    int rotation;
    bool flipX, flipY;
    int outW, outH;
    // picture pixel shown at output (x, y)
    std::function<std::pair<int, int>(int, int)> source;
  };
  // Each source function runs backwards, from an output pixel to the picture pixel it shows. For
  // 90 degrees, output (0, 0) shows picture (0, 2), the bottom left corner, which makes the turn
  // clockwise; for -90 it shows (3, 0), the top right. W and H can be used without a capture
  // because they are const integers with constant initialisers.
  const Case cases[] = {
      {0, true, false, W, H, [](int x, int y) { return std::make_pair(W - 1 - x, y); }},
      {0, false, true, W, H, [](int x, int y) { return std::make_pair(x, H - 1 - y); }},
      {90, false, false, H, W, [](int x, int y) { return std::make_pair(y, H - 1 - x); }},
      {-90, false, false, H, W, [](int x, int y) { return std::make_pair(W - 1 - y, x); }},
  };
  for (const Case& c : cases) {
    auto out = frame->paintRotatedAndFlipped(nullptr, nullptr, c.rotation, c.flipX, c.flipY);
    ASSERT_EQ(out->width(), c.outW);
    ASSERT_EQ(out->height(), c.outH);
    for (int y = 0; y < c.outH; ++y) {
      for (int x = 0; x < c.outW; ++x) {
        auto [ux, uy] = c.source(x, y);
        // The frame begins at sheet (2, 1), so that origin is added to the picture coordinates.
        EXPECT_EQ(out->getPixel32(x, y), pattern(2 + ux, 1 + uy))
            << c.rotation << c.flipX << c.flipY << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BkFrameTest, PaintingAnEmptyFrameGivesATransparentBoxOfTheSourceSize) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(8, 8));
  // An empty frame has no pixels but keeps its source size, and a quarter turn still swaps the
  // sides, from 5 by 3 to 3 by 5.
  auto empty = g->getEmptyFrame(BkPoint::get(5, 3));
  auto upright = empty->paint();
  EXPECT_EQ(upright->width(), 5);
  EXPECT_EQ(upright->height(), 3);
  auto turned = empty->paintRotatedAndFlipped(nullptr, nullptr, 90);
  EXPECT_EQ(turned->width(), 3);
  EXPECT_EQ(turned->height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(turned->getPixel32(x, y), 0u);
  }
}

TEST_F(BkFrameTest, PaintIntoABitmapClearsOnlyWithoutMerge) {
  // A half-transparent source is needed to tell the two modes apart; an opaque one would look the
  // same replaced or blended.
  auto g = BkGraphic::fromRectangle(2, 2, 0x80FF0000);  // half-transparent red
  auto frame = atlasFrame(g, 0, 0, 2, 2, 0);
  for (bool merge : {false, true}) {
    auto target = rt::make<display::BitmapData>(6, 6, true, 0xFF0000FFu);
    display::Point at(1, 2);
    frame->paint(target, &at, merge);
    EXPECT_EQ(target->getPixel32(0, 0), 0xFF0000FFu) << merge;  // outside the area
    // The 2 by 2 frame painted at (1, 2) covers (1..2, 2..3), so (3, 4) is the first pixel
    // diagonally past its corner.
    EXPECT_EQ(target->getPixel32(3, 4), 0xFF0000FFu) << merge;
    uint32_t inside = target->getPixel32(1, 2);
    if (merge) {
      // Only the opaque result and the presence of both colours are checked, which leaves the
      // rounding of the blend open.
      EXPECT_EQ(inside >> 24, 0xFFu);  // blended over opaque blue
      EXPECT_NE(inside & 0xFF, 0u);
      EXPECT_NE((inside >> 16) & 0xFF, 0u);
    } else {
      EXPECT_EQ(inside, 0x80FF0000u);
    }
  }
}

TEST_F(BkFrameTest, PaintDisposesABitmapOfAnotherSize) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(8, 8));
  auto frame = atlasFrame(g, 0, 0, 4, 4, 0);
  auto wrong = rt::make<display::BitmapData>(3, 3, true, 0u);
  // With the last argument true, a bitmap of the wrong size is disposed and another is returned,
  // so a caller has to go on with the result and not with what it passed in. A bitmap of the right
  // size is reused.
  auto out = frame->paint(wrong, nullptr, false, true);
  EXPECT_TRUE(wrong->disposed());
  EXPECT_NE(out, wrong);
  EXPECT_EQ(out->width(), 4);
  auto right = rt::make<display::BitmapData>(4, 4, true, 0u);
  EXPECT_EQ(frame->paint(right, nullptr, false, true), right);
}

TEST_F(BkFrameTest, FramesOfADestroyedGraphicPaintNothing) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(8, 8));
  auto frame = atlasFrame(g, 0, 0, 4, 4, 0);
  // Removing the graphic from the cache disposes its bitmap, yet the frame must still return a
  // readable, transparent picture.
  cache().remove(g);
  auto out = frame->paint();
  EXPECT_EQ(out->getPixel32(0, 0), 0u);
}

TEST_F(BkFrameTest, ClipToKeepsThePictureSizeAndMakesTheRestTransparent) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto frame = atlasFrame(g, 10, 10, 6, 4, 0, 2, 3, 10, 10, std::string("idle"));

  // Without any overlap the result is an EMPTY frame with a zero rectangle and offset, but the box
  // size and the name survive.
  auto miss = frame->clipTo(BkRect::get(50, 50, 5, 5));
  EXPECT_EQ(miss->type, BkFrame::EMPTY);
  EXPECT_EQ(miss->frame->width, 0);
  EXPECT_EQ(miss->offset->x(), 0);
  EXPECT_EQ(miss->sourceSize->x(), 10);
  EXPECT_EQ(miss->name, std::optional<std::string>("idle"));

  // The stored picture covers (2..8, 3..7) of the 10 x 10 box; keep (4..10, 0..5).
  auto clipped = frame->clipTo(BkRect::get(4, 0, 6, 5));
  // The overlap is (4..8, 3..5), 4 by 2. It starts 2 right of the stored picture's left edge and
  // level with its top, so the sheet position moves from (10, 10) to (12, 10) and the offset
  // becomes (4, 3).
  EXPECT_EQ(clipped->type, BkFrame::REGULAR);
  EXPECT_EQ(clipped->frame->x, 12);
  EXPECT_EQ(clipped->frame->y, 10);
  EXPECT_EQ(clipped->frame->width, 4);
  EXPECT_EQ(clipped->frame->height, 2);
  EXPECT_EQ(clipped->offset->x(), 4);
  EXPECT_EQ(clipped->offset->y(), 3);
  EXPECT_EQ(clipped->sourceSize->x(), 10);
}

TEST_F(BkFrameTest, ClipToATurnedFrameCutsTheStoredRectangle) {
  auto g = turnedSheet(90, 4, 3, 5, 6);
  auto frame = atlasFrame(g, 5, 6, 3, 4, 90);
  // Keep the right half of the upright 4 x 3 picture.
  auto clipped = frame->clipTo(BkRect::get(2, 0, 2, 3));
  // Upright columns 2 and 3 lie in stored rows 1 and 0, so the cut must shorten the stored height,
  // not its width. Painting proves it without naming the stored numbers.
  auto out = clipped->paint();
  for (int uy = 0; uy < 3; ++uy) {
    for (int ux = 0; ux < 4; ++ux) {
      EXPECT_EQ(out->getPixel32(ux, uy), ux >= 2 ? pattern(ux + 100, uy + 100) : 0u) << ux << "," << uy;
    }
  }
}

TEST_F(BkFrameTest, SubFrameAndBorder) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto frame = atlasFrame(g, 0, 0, 10, 10, 0, 0, 0, 10, 10, std::string("tile"));
  auto sub = frame->subFrameTo(BkRect::get(2, 3, 4, 5));
  // Unlike clipTo, a sub-frame takes the size of the cut as its source size and drops the name.
  EXPECT_EQ(sub->sourceSize->x(), 4);
  EXPECT_EQ(sub->sourceSize->y(), 5);
  EXPECT_EQ(sub->name, std::nullopt);
  EXPECT_EQ(sub->frame->x, 2);
  EXPECT_EQ(sub->frame->y, 3);

  auto bordered = frame->setBorderTo(BkPoint::get(1, 1));
  // A border of 1 comes off both sides of each axis, 10 - 2 = 8, and the first pixel shown is then
  // sheet (1, 1).
  EXPECT_EQ(bordered->sourceSize->x(), 8);
  EXPECT_EQ(bordered->sourceSize->y(), 8);
  EXPECT_EQ(bordered->name, std::optional<std::string>("tile"));
  EXPECT_EQ(bordered->paint()->getPixel32(0, 0), pattern(1, 1));
}

TEST_F(BkFrameTest, CopyToFillsTheTargetWithItsOwnRectangle) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  auto a = atlasFrame(g, 1, 2, 3, 4, 0, 5, 6, 9, 9, std::string("a"), true);
  auto target = atlasFrame(g, 0, 0, 1, 1, 0);
  auto copy = a->copyTo(target);
  EXPECT_EQ(copy, target);
  // The copy must own its rectangle, since destroying either frame returns that frame's rectangle
  // to the pool.
  EXPECT_NE(copy->frame, a->frame);
  EXPECT_EQ(copy->frame->x, 1);
  EXPECT_EQ(copy->offset->x(), 5);
  EXPECT_TRUE(copy->flipX);
  EXPECT_EQ(copy->name, std::optional<std::string>("a"));
  EXPECT_EQ(copy->blitMatrix, a->blitMatrix);
}

TEST_F(BkFrameTest, ACopyTakesEveryNameOfTheGraphicsFramesInTheStorageItGotFirst) {
  auto g = BkGraphic::fromBitmapData(patternBitmap(32, 32));
  // All three frames have to exist before the first copy. The 27 character name is much longer
  // than "idle0", so the copy's storage must already have room for it although it starts with the
  // short name.
  auto idle = atlasFrame(g, 0, 0, 4, 4, 0, 0, 0, -1, -1, std::string("idle0"));
  auto confirm = atlasFrame(g, 4, 0, 4, 4, 0, 0, 0, -1, -1, std::string("left confirm instance 10000"));
  auto unnamed = atlasFrame(g, 8, 0, 4, 4, 0);
  auto copy = idle->copyTo();
  ASSERT_EQ(copy->name, std::optional<std::string>("idle0"));
  // This address must not change while names are copied in; a different address would mean the
  // string had been allocated anew.
  const char* storage = copy->name->data();
  auto clip = BkRect::get(0, 0, 2, 2);
  // Long, short, long again: shrinking to the short name must not give up the room. Both copyTo
  // and clipTo into the same target are held to this.
  for (const auto& source : {confirm, idle, confirm}) {
    source->copyTo(copy);
    EXPECT_EQ(copy->name, source->name);
    EXPECT_EQ(copy->name->data(), storage) << *source->name;
    source->clipTo(clip, copy);
    EXPECT_EQ(copy->name, source->name);
    EXPECT_EQ(copy->name->data(), storage) << *source->name;
  }
  unnamed->copyTo(copy);
  EXPECT_FALSE(copy->name.has_value());
}

TEST_F(BkFrameTest, SortByNameOrdersByTheNumberBetweenPrefixAndTail) {
  auto g = BkGraphic::fromRectangle(2, 2, 0xFFFFFFFF);
  auto named = [&](const char* n) {
    auto f = rt::make<BkFrame>(g);
    f->name = n;
    return f;
  };
  struct Case {
    std::vector<const char*> names;
    int before, after;
    std::vector<const char*> expected;
  };
  // The two numbers are the lengths of the prefix and tail to cut off: "idle0010.png" without 4
  // and 4 characters leaves "0010", or 10, which sorts after "idle2.png" where plain text order
  // would put it first. A minus sign counts, so "walk-1" comes before "walk9".
  const Case cases[] = {
      {{"idle0010.png", "idle2.png", "idle0001.png"}, 4, 4, {"idle0001.png", "idle2.png", "idle0010.png"}},
      {{"walk9", "walk10", "walk-1"}, 4, 0, {"walk-1", "walk9", "walk10"}},
      {{"b1", "a1", "c0"}, 1, 0, {"c0", "b1", "a1"}},  // equal numbers keep their order
      {{"x7", "xnone"}, 1, 0, {"xnone", "x7"}},         // no digits counts as 0
  };
  for (const Case& c : cases) {
    std::vector<rt::Ref<BkFrame>> frames;
    for (const char* n : c.names) frames.push_back(named(n));
    BkFrame::sort(frames, c.before, c.after);
    std::vector<std::string> got;
    for (auto& f : frames) got.push_back(*f->name);
    EXPECT_EQ(got, std::vector<std::string>(c.expected.begin(), c.expected.end()));
  }
  // The comparator is negative when its first frame goes first, here for 1 against 2.
  EXPECT_LT(BkFrame::sortByName(named("w1"), named("w2"), 1, 0), 0);
}

TEST_F(BkFrameTest, LeadingIntegerReadsLikeTheRuntime) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading spaces and a sign are accepted, reading stops at the first character that does not
  // fit, 0x or 0X switches to hexadecimal, and text without digits gives 0 instead of an error.
  const Case cases[] = {{"42abc", 42}, {"  -7", -7}, {"+3", 3}, {"0x1F", 31}, {"0Xff.png", 255},
                        {"abc", 0}, {"", 0}, {"-", 0}, {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(BkFrame::leadingInteger(c.text), c.value) << c.text;
}

TEST_F(BkFrameTest, DestroyReturnsItsPointsAndRectangles) {
  auto g = BkGraphic::fromRectangle(4, 4, 0xFFFFFFFF);
  auto frame = atlasFrame(g, 0, 0, 2, 2, 0);
  // Taken before destroy, which detaches the frame from its parts, so that their pool flags can
  // still be read afterwards.
  auto size = frame->sourceSize;
  auto rect = frame->frame;
  frame->destroy();
  EXPECT_TRUE(size->_inPool);
  EXPECT_TRUE(rect->_inPool);
  EXPECT_EQ(frame->parent, nullptr);
  EXPECT_FALSE(frame->tileMatrix);
}

}  // namespace
}  // namespace brindlekit::testing
