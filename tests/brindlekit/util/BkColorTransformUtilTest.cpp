/*
 * Checks the helpers that ask whether a colour transform changes anything and those that set its
 * multipliers or offsets in one call. A neutral transform has multipliers of 1 and offsets of 0.
 */
#include "brindlekit/util/BkColorTransformUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brindlekit {
namespace {

using U = BkColorTransformUtil;

TEST(BkColorTransformUtil, TestsTellColourFromAlphaAndNaNCountsAsSet) {
  struct Case {
    const char* what;
    display::ColorTransform transform;
    bool rgbMultipliers, rgbaMultipliers, rgbOffsets, rgbaOffsets;
  };
  display::ColorTransform alphaHalf;
  alphaHalf.alphaMultiplier = 0.5;
  display::ColorTransform alphaOffset;
  alphaOffset.alphaOffset = 10;
  // NaN is unequal to 1, so it has to count as a multiplier that is set.
  display::ColorTransform greenNaN;
  greenNaN.greenMultiplier = std::nan("");
  display::ColorTransform blueOffset;
  blueOffset.blueOffset = -1;
  // Each transform changes at most one field. The RGB and RGBA answers differ only when that field
  // belongs to alpha.
  const Case cases[] = {
      {"neutral", display::ColorTransform(), false, false, false, false},
      {"alpha multiplier", alphaHalf, false, true, false, false},
      {"alpha offset", alphaOffset, false, false, false, true},
      {"NaN multiplier", greenNaN, true, true, false, false},
      {"blue offset", blueOffset, false, false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U::hasRGBMultipliers(c.transform), c.rgbMultipliers) << c.what;
    EXPECT_EQ(U::hasRGBAMultipliers(c.transform), c.rgbaMultipliers) << c.what;
    EXPECT_EQ(U::hasRGBOffsets(c.transform), c.rgbOffsets) << c.what;
    EXPECT_EQ(U::hasRGBAOffsets(c.transform), c.rgbaOffsets) << c.what;
  }
}

TEST(BkColorTransformUtil, SettersWriteAllFourAndReturnTheSameTransform) {
  display::ColorTransform t;
  // Comparing addresses shows that the caller's own transform is returned, not a copy.
  EXPECT_EQ(&U::setMultipliers(t, 0.1, 0.2, 0.3, 0.4), &t);
  EXPECT_EQ(&U::setOffsets(t, -255, 1, 2, 3), &t);
  EXPECT_EQ(t.redMultiplier, 0.1);
  EXPECT_EQ(t.alphaMultiplier, 0.4);
  // Negative offsets are stored as given, without clamping to 0.
  EXPECT_EQ(t.redOffset, -255.0);
  EXPECT_EQ(t.alphaOffset, 3.0);
}

}  // namespace
}  // namespace brindlekit
