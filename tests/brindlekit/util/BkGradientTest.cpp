/*
 * Checks how gradients are laid out, drawn into bitmaps, returned as rows of colours and laid over
 * an existing bitmap. Layout tests compare exact numbers, while tests of blended pixels allow a
 * margin. The last test calls the same functions by name through the class registry.
 */
#include "brindlekit/util/BkGradient.h"

#include <gtest/gtest.h>

#include "display/BitmapData.h"

namespace brindlekit::testing {
namespace {

TEST(BkGradientTest, StopsSpreadEvenlyOverTheColours) {
  // The step is 255 / (count - 1) cut to a whole number and then multiplied, with the last stop
  // set to 255. Five colours give a step of 63, so the stops are 63, 126 and 189 and the last is
  // 255, not 252. A single colour still gets two stops but only one alpha.
  const std::vector<std::pair<size_t, std::vector<int32_t>>> cases = {
      {1, {0, 255}},
      {2, {0, 255}},
      {3, {0, 127, 255}},
      {4, {0, 85, 170, 255}},
      {5, {0, 63, 126, 189, 255}},
      {6, {0, 51, 102, 153, 204, 255}},
  };
  for (const auto& [count, stops] : cases) {
    const std::vector<uint32_t> colors(count, 0x80FFFFFF);
    const GradientDescription d = BkGradient::createGradientMatrix(10, 10, colors);
    EXPECT_EQ(d.ratio, stops) << count;
    ASSERT_EQ(d.alpha.size(), count);
    EXPECT_NEAR(d.alpha[0], 128 / 255.0, 1e-12);
  }
}

TEST(BkGradientTest, RunsTopToBottomByDefaultAndInBandsWithAChunkSize) {
  auto plain = BkGradient::createGradientBitmapData(4, 10, {0xFF000000, 0xFFFFFFFF});
  // The low byte is blue, which stands for the brightness here because the colours run from black
  // to white.
  EXPECT_LT(plain->getPixel32(0, 0) & 0xFF, 0x20u);  // the first colour on top
  EXPECT_GT(plain->getPixel32(0, 9) & 0xFF, 0xE0u);
  EXPECT_EQ(plain->getPixel32(0, 5), plain->getPixel32(3, 5));  // rows are even

  // Ten rows hold two whole bands of 4, rows 0 to 3 and 4 to 7. Rows 8 and 9 stay unpainted.
  auto banded = BkGradient::createGradientBitmapData(4, 10, {0xFF000000, 0xFFFFFFFF}, 4);
  EXPECT_EQ(banded->getPixel32(0, 0), banded->getPixel32(0, 3));  // one band of 4 rows
  EXPECT_NE(banded->getPixel32(0, 3), banded->getPixel32(0, 4));
  EXPECT_EQ(banded->getPixel32(0, 4), banded->getPixel32(0, 7));
  EXPECT_EQ(banded->getPixel32(0, 8), 0u);  // below the last whole band
  EXPECT_EQ(banded->getPixel32(0, 9), 0u);

  // A size of 0 is raised to 1 in both directions.
  auto tiny = BkGradient::createGradientBitmapData(0, 0, {0xFF000000});
  EXPECT_EQ(tiny->width(), 1);
  EXPECT_EQ(tiny->height(), 1);
  // The array has one colour for each row of the height, and the width does not add to it.
  EXPECT_EQ(BkGradient::createGradientArray(3, 10, {0xFF000000, 0xFFFFFFFF}).size(), 10u);
}

TEST(BkGradientTest, WithoutInterpolationTheColoursMixInLinearRgb) {
  // Red to blue down 256 rows: the middle row holds half of each in RGB, the
  // brighter sRGB value of half the light of each in linear RGB.
  const std::vector<uint32_t> colors = {0xFFFF0000, 0xFF0000FF};
  auto rgb = BkGradient::createGradientArray(1, 256, colors, 1, 90, true);
  auto linear = BkGradient::createGradientArray(1, 256, colors, 1, 90, false);
  auto channel = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
  // Row 128 of 256 lies almost exactly halfway, so plain RGB gives about 127. In linear RGB half
  // the light encodes to about 0.735 in sRGB, and 0.735 * 255 is about 187.
  EXPECT_NEAR(channel(rgb[128], 16), 127, 3);
  EXPECT_NEAR(channel(rgb[128], 0), 128, 3);
  EXPECT_NEAR(channel(linear[128], 16), 187, 3);
  EXPECT_NEAR(channel(linear[128], 0), 188, 3);
  EXPECT_EQ(rgb[0], linear[0]);  // the stops themselves are the same colours
  EXPECT_EQ(rgb[255], linear[255]);
}

TEST(BkGradientTest, AnOverlayIsCutToItsDestination) {
  auto dest = rt::make<display::BitmapData>(100, 50, true, 0xFF0000FFu);
  BkGradient::overlayGradientOnBitmapData(dest, 500, 500, {0xFFFF0000, 0xFFFF0000}, 0, 0);
  // The far corner of the 100 x 50 target is painted, and the rest of the 500 x 500 gradient is
  // dropped.
  EXPECT_EQ(dest->getPixel32(99, 49), 0xFFFF0000u);
  auto inset = rt::make<display::BitmapData>(10, 10, true, 0xFF0000FFu);
  // An 8 x 8 overlay placed at (1, 1) covers pixels 1 to 8, which leaves a blue border one pixel
  // wide.
  BkGradient::overlayGradientOnBitmapData(inset, 8, 8, {0xFFFF0000, 0xFFFF0000}, 1, 1);
  EXPECT_EQ(inset->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(inset->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(inset->getPixel32(9, 9), 0xFF0000FFu);
}

}  // namespace
}  // namespace brindlekit::testing

#include "brindlekit/BkG.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Member.h"

namespace brindlekit::testing {
namespace {

TEST(BkGradientTest, FunctionsCanBeCalledByName) {
  // Registers the classes first, since the lookup below would otherwise depend on another test
  // having done so.
  BkG::registerClasses();
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass("brindlekit.util.BkGradient");
  ASSERT_NE(info, nullptr);
  const rt::Member* make = info->findStatic("createGradientArray");
  ASSERT_NE(make, nullptr);
  auto colors = rt::make<rt::DynamicArray>();
  // Colours travel as signed 32-bit integers in dynamic values, so the literals are cast with
  // their bits kept.
  colors->items = {rt::Dynamic(static_cast<int32_t>(0xFF000000)), rt::Dynamic(static_cast<int32_t>(0xFFFFFFFF))};
  // Only width, height and colours are passed; the remaining parameters take their defaults.
  const rt::Dynamic rows = make->staticFunction->call({rt::Dynamic(2), rt::Dynamic(6), rt::Dynamic(colors)});
  ASSERT_TRUE(rows.isArray());
  EXPECT_EQ(rows.asArray()->items.size(), 6u);
}

}  // namespace
}  // namespace brindlekit::testing
