/*
 * Checks the bitmap helpers on small bitmaps whose expected pixels can be worked out by hand:
 * comparing, merging, spacing out a sheet, rotating and replacing colours. Most tests call the
 * functions directly; the last one reaches them by name through the class registry, so the classes
 * must be registered before the lookup. Many source pixels carry their own coordinates in their
 * colour, so a wrong offset shows up as a wrong value.
 */
#include "brindlekit/util/BkBitmapDataUtil.h"

#include <gtest/gtest.h>

#include "brindlekit/math/BkPoint.h"
#include "display/BitmapData.h"

namespace brindlekit::testing {
namespace {

using display::BitmapData;

TEST(BkBitmapDataUtilTest, CompareAnswersSizesOrADifferenceBitmap) {
  auto a = rt::make<BitmapData>(2, 2, true, 0xFF102030u);
  auto same = rt::make<BitmapData>(2, 2, true, 0xFF102030u);
  // The result is a variant: an int when the bitmaps are equal or differ in size, a bitmap when
  // pixels differ. std::get throws if the other kind came back, which fails the test.
  EXPECT_EQ(std::get<int32_t>(BkBitmapDataUtil::compare(a, a)), 0);
  EXPECT_EQ(std::get<int32_t>(BkBitmapDataUtil::compare(a, same)), 0);
  // A different width answers -3 and a different height -4.
  EXPECT_EQ(std::get<int32_t>(BkBitmapDataUtil::compare(a, rt::make<BitmapData>(3, 2))), -3);
  EXPECT_EQ(std::get<int32_t>(BkBitmapDataUtil::compare(a, rt::make<BitmapData>(2, 3))), -4);
  auto b = rt::make<BitmapData>(2, 2, true, 0xFF102030u);
  b->setPixel32(0, 0, 0xFF203040u);
  b->setPixel32(1, 0, 0x80102030u);
  auto diff = std::get<rt::Ref<BitmapData>>(BkBitmapDataUtil::compare(a, b));
  // Each channel is subtracted on its own and wraps at 256: 0x10 - 0x20 is -16, stored as 0xF0.
  // Alpha is equal here, yet the result is opaque so that the colour difference can be seen.
  EXPECT_EQ(diff->getPixel32(0, 0), 0xFFF0F0F0u);
  EXPECT_EQ(diff->getPixel32(1, 0), 0x7FFFFFFFu);  // 0xFF - 0x80 in alpha, colours equal
  EXPECT_EQ(diff->getPixel32(1, 1), 0u);
  // 10 - 20 is -10, which wraps to 256 - 10 = 246.
  EXPECT_EQ(BkBitmapDataUtil::getDiff(10, 20), 246);
  // A multiplier of 128 out of 256 mixes both values half and half: 127.5, with the fraction
  // dropped.
  EXPECT_EQ(BkBitmapDataUtil::mergeColorComponent(255, 0, 128), 127);
  // Four bytes a pixel: 100 * 50 * 4 = 20000.
  EXPECT_EQ(BkBitmapDataUtil::getMemorySize(BitmapData(100, 50)), 20000);
}

TEST(BkBitmapDataUtilTest, MergeClipsANegativeDestination) {
  auto source = rt::make<BitmapData>(10, 1, true, 0);
  for (int x = 0; x < 10; ++x) source->setPixel32(x, 0, 0xFF000000u | static_cast<uint32_t>(x));
  auto dest = rt::make<BitmapData>(10, 1, true, 0xFF0000FFu);
  display::Rectangle rect(0, 0, 10, 1);
  display::Point point(-5, 0);
  // At x = -5 the source columns 0 to 4 fall off the left edge and column 5 lands on 0. The
  // multipliers of 256 take the source in full, and destination columns 5 to 9 keep their old
  // colour.
  BkBitmapDataUtil::merge(*source, rect, *dest, point, 256, 256, 256, 256);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(dest->getPixel32(x, 0), 0xFF000000u | static_cast<uint32_t>(x + 5)) << x;
  EXPECT_EQ(dest->getPixel32(5, 0), 0xFF0000FFu);
}

TEST(BkBitmapDataUtilTest, SpacesAndBordersRepeatEdgePixels) {
  auto sheet = rt::make<BitmapData>(64, 32, true, 0);
  for (int y = 0; y < 32; ++y) {
    // Green holds the column and blue the row, so each pixel of the sheet has a colour of its own.
    for (int x = 0; x < 64; ++x) sheet->setPixel32(x, y, 0xFF000000u | static_cast<uint32_t>(x << 8 | y));
  }
  // Two 32-pixel frames, a border pixel on both sides of each and one space of 2 give 64 + 4 + 2 =
  // 70 across; the single row gives 32 + 2 = 34 down.
  auto spaced = BkBitmapDataUtil::addSpacesAndBorders(*sheet, BkPoint::get(32, 32), BkPoint::get(2, 0),
                                                      BkPoint::get(1, 1));
  EXPECT_EQ(spaced->width(), 70);
  EXPECT_EQ(spaced->height(), 34);
  EXPECT_EQ(spaced->getPixel32(1, 1), sheet->getPixel32(0, 0));
  // The first frame with its border covers columns 0 to 33 and the space 34 and 35, so column 36
  // is the second frame's left border and 37 its first own pixel.
  EXPECT_EQ(spaced->getPixel32(37, 1), sheet->getPixel32(32, 0));
  EXPECT_EQ(spaced->getPixel32(0, 0), sheet->getPixel32(0, 0));  // the rim corner repeats the frame's corner
  EXPECT_EQ(spaced->getPixel32(36, 5), sheet->getPixel32(32, 4));
  EXPECT_EQ(spaced->getPixel32(34, 5), 0u);  // the space stays empty
}

TEST(BkBitmapDataUtilTest, RotationSheetsAndColourReplacement) {
  BitmapData brush(10, 20, true, 0xFFFFFFFFu);
  // The width is four times the brush's longer side, 4 * 20 = 80; the arguments of the second call
  // widen it by half to 120.
  EXPECT_EQ(BkBitmapDataUtil::generateRotations(brush)->width(), 80);
  EXPECT_EQ(BkBitmapDataUtil::generateRotations(brush, 16, false, true)->width(), 120);
  BitmapData bitmap(3, 3, true, 0xFF00FF00u);
  // Without the positions flag the result is null when nothing matched and an empty list when
  // something was replaced, so it serves as a yes or no. With the flag a list comes back even
  // without a match.
  EXPECT_FALSE(BkBitmapDataUtil::replaceColor(bitmap, 0xFFFF0000u, 0));
  EXPECT_TRUE(BkBitmapDataUtil::replaceColor(bitmap, 0xFFFF0000u, 0, true)->empty());
  bitmap.setPixel32(1, 2, 0xFFFF0000u);
  auto replaced = BkBitmapDataUtil::replaceColor(bitmap, 0xFFFF0000u, 0xFF0000FFu);
  ASSERT_TRUE(replaced);
  EXPECT_TRUE(replaced->empty());
  EXPECT_EQ(bitmap.getPixel32(1, 2), 0xFF0000FFu);
}

}  // namespace
}  // namespace brindlekit::testing

#include "brindlekit/BkG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Convert.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Member.h"

namespace brindlekit::testing {
namespace {

TEST(BkBitmapDataUtilTest, FunctionsCanBeCalledByName) {
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.util.BkBitmapDataUtil");
  ASSERT_NE(info, nullptr);
  auto call = [info](const char* name, std::vector<rt::Dynamic> args) {
    const rt::Member* member = info->findStatic(name);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; the null check
    // below then keeps an unknown name from being dereferenced.
    EXPECT_NE(member, nullptr) << name;
    return member ? member->staticFunction->call(rt::Args(args.data(), args.size())) : rt::Dynamic();
  };
  auto a = rt::make<BitmapData>(4, 2, true, 0xFF112233u);
  auto b = rt::make<BitmapData>(4, 3, true, 0xFF112233u);
  EXPECT_EQ(call("compare", {rt::Dynamic(a), rt::Dynamic(b)}).asInt(), -4);
  EXPECT_EQ(call("compare", {rt::Dynamic(a), rt::Dynamic(a)}).asInt(), 0);
  EXPECT_EQ(call("getMemorySize", {rt::Dynamic(a)}).toFloat(), 32);
  EXPECT_TRUE(call("getMemorySize", {rt::Dynamic()}).isNull());  // no bitmap, no crash

  // The casts keep the 32 colour bits but make the numbers negative; the pixel read back below
  // shows that the bits arrive unchanged. All 4 * 2 = 8 pixels match, so 8 positions are listed.
  const rt::Dynamic positions = call("replaceColor", {rt::Dynamic(a), rt::Dynamic(static_cast<int32_t>(0xFF112233u)),
                                                      rt::Dynamic(static_cast<int32_t>(0xFF445566u)), rt::Dynamic(true)});
  ASSERT_TRUE(positions.isArray());
  EXPECT_EQ(positions.asArray()->items.size(), 8u);
  EXPECT_EQ(a->getPixel32(3, 1), 0xFF445566u);

  // The border argument is left out here, so the call by name has to cope with fewer arguments: 2
  // + 1 + 2 = 5 columns.
  const rt::Dynamic spaced =
      call("addSpacesAndBorders", {rt::Dynamic(b), rt::Dynamic(BkPoint::get(2, 3)), rt::Dynamic(BkPoint::get(1, 0))});
  auto sheet = rt::fromDynamic<rt::Ref<BitmapData>>(spaced);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->width(), 5);  // two frames and one space
}

}  // namespace
}  // namespace brindlekit::testing
