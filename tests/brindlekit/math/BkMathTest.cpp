/*
 * Pins down the number helpers where results are easy to get wrong: halves, NaN, infinities,
 * 32-bit overflow, empty ranges and limits that are left out. Tables of inputs and expected
 * results are run through one function at a time. The last test measures between the world origins
 * of sprites, where a weak point is put back by the call and a strong one stays with the caller.
 */
#include "brindlekit/math/BkMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/Int32.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

constexpr double kPi = 3.141592653589793;

TEST(BkMathTest, Bound) {
  struct Case {
    double value;
    std::optional<double> min, max;
    double expected;
  };
  // A limit of std::nullopt is not applied. With both given the upper one wins, so 5 with min 10
  // and max 0 gives 0.
  const Case cases[] = {
      {5, 10, 0, 0},  // a min above max yields max
      {5, std::nullopt, std::nullopt, 5},
      {-1, 0, std::nullopt, 0},
      {11, std::nullopt, 10, 10},
      {3, 0, 10, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(BkMath::bound(c.value, c.min, c.max), c.expected);
  EXPECT_TRUE(BkMath::inBounds(5, std::nullopt, std::nullopt));
  EXPECT_TRUE(BkMath::inBounds(5, 5, 5));
  EXPECT_FALSE(BkMath::inBounds(5, 6, std::nullopt));
  EXPECT_FALSE(BkMath::inBounds(5, std::nullopt, 4));
}

TEST(BkMathTest, InterpolationAndRemapping) {
  EXPECT_EQ(BkMath::lerp(10, 20, 0.5), 15);
  EXPECT_EQ(BkMath::lerp(10, 20, 2), 30);  // not clamped
  EXPECT_EQ(BkMath::remapToRange(5, 0, 10, 100, 200), 150);
  EXPECT_EQ(BkMath::remapToRange(-5, 0, 10, 0, 1), -0.5);
}

TEST(BkMathTest, RoundDecimal) {
  struct Case {
    double value;
    int precision;
    double expected;
  };
  // Scales, rounds with halves going up, and scales back: 1.23456 * 1000 = 1234.56 becomes 1235,
  // then 1.235. A negative precision acts as 0, so 1.5 with -3 gives 2.
  const Case cases[] = {
      {1.005, 2, 1},  // 1.005 * 100 is 100.49999999999999
      {2.5, 0, 3},       {-2.5, 0, -2},    {1.23456, 3, 1.235},
      {1.5, -3, 2},      {-1.2345, 2, -1.23}, {1.5, 2147483647, NAN},
  };
  for (const Case& c : cases) {
    double rounded = BkMath::roundDecimal(c.value, c.precision);
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(rounded)) << c.precision;  // inf / inf, and promptly
    } else {
      EXPECT_EQ(rounded, c.expected) << c.value;
    }
  }
}

TEST(BkMathTest, MaxAdd) {
  struct Case {
    int32_t value, amount, max, min, expected;
  };
  const Case cases[] = {
      {5, 10, 12, 0, 12},
      {5, -10, 12, 0, 0},
      {5, -10, 12, -3, -3},
      {5, 2, 12, 0, 7},
      {5, -5, 12, 0, 0},                  // reaching min gives min
      {2147483647, 1, 2147483647, 0, 0},  // the 32-bit sum wraps below min
  };
  for (const Case& c : cases)
    EXPECT_EQ(BkMath::maxAdd(c.value, c.amount, c.max, c.min), c.expected) << c.value << "+" << c.amount;
}

TEST(BkMathTest, Wrap) {
  struct Case {
    int32_t value, min, max, expected;
  };
  // Both ends belong to the range, so 0 to 9 is ten values: 12 becomes 2, and -11 + 20 gives 9.
  // For 7 in 3 to 5 there are three values: 7 - 3 = 4, 4 mod 3 = 1, and 3 + 1 = 4.
  const Case cases[] = {
      {12, 0, 9, 2}, {-1, 0, 9, 9}, {-11, 0, 9, 9}, {5, 0, 9, 5}, {-10, 0, 9, 0},
      {7, 3, 5, 4},  {0, 1, 3, 3},  {INT32_MIN, -1, 0, 0}, {INT32_MAX, 0, 9, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BkMath::wrap(c.value, c.min, c.max), c.expected) << c.value;
}

TEST(BkMathTest, WrapOfAnEmptyRangeRaisesInsteadOfDividingByZero) {
  // With min 5 and max 4 the range holds 4 - 5 + 1 = 0 values. An integer remainder by 0 is
  // undefined in C++, so wrap() has to raise its error first.
  for (int32_t value : {3, -100, 4}) {
    try {
      BkMath::wrap(value, 5, 4);
      ADD_FAILURE() << "no error for " << value;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "Mod by 0 Error.");
    }
  }
}

TEST(BkMathTest, IntegersAndSigns) {
  EXPECT_EQ(BkMath::absInt(-5), 5);
  EXPECT_EQ(BkMath::absInt(INT32_MIN), INT32_MIN);  // wraps, no overflow trap
  EXPECT_EQ(BkMath::minInt(-1, 2), -1);
  EXPECT_EQ(BkMath::maxInt(-1, 2), 2);
  // The fraction is dropped before the parity test: 2.9 counts as 2, -3.5 as -3 and -2.5 as -2.
  EXPECT_TRUE(BkMath::isEven(2.9));
  EXPECT_TRUE(BkMath::isOdd(-3.5));
  EXPECT_FALSE(BkMath::isOdd(-2.5));
  EXPECT_TRUE(BkMath::isEven(NAN));  // NaN converts to -2147483648
  EXPECT_EQ(BkMath::signOf(0), 1);
  EXPECT_EQ(BkMath::signOf(-0.0), 1);
  EXPECT_EQ(BkMath::signOf(-0.1), -1);
  EXPECT_TRUE(BkMath::sameSign(0, 5));
  EXPECT_FALSE(BkMath::sameSign(-1, 5));
  EXPECT_EQ(BkMath::numericComparison(1, 2), -1);
  EXPECT_EQ(BkMath::numericComparison(2, 1), 1);
  EXPECT_EQ(BkMath::numericComparison(2, 2), 0);
}

TEST(BkMathTest, FloatHelpers) {
  // In doubles 0.1 + 0.2 is slightly more than 0.3, so == would fail; the default tolerance covers
  // that but not a gap of 0.001.
  EXPECT_TRUE(BkMath::equal(0.1 + 0.2, 0.3));
  EXPECT_FALSE(BkMath::equal(1, 1.001));
  EXPECT_TRUE(BkMath::equal(1, 1.001, 0.01));
  struct Case {
    double n;
    int32_t decimals;
  };
  for (Case c : {Case{1.25, 2}, Case{3, 0}, Case{-0.5, 1}, Case{1e21, 0}, Case{1.5e-7, 5}})
    EXPECT_EQ(BkMath::getDecimals(c.n), c.decimals) << c.n;
  EXPECT_DOUBLE_EQ(BkMath::sinh(1), (std::exp(1.0) - std::exp(-1.0)) / 2);
  EXPECT_EQ(BkMath::dotProduct(1, 2, 3, 4), 11);
  EXPECT_EQ(BkMath::vectorLength(3, 4), 5);
}

TEST(BkMathTest, FastSineAndCosine) {
  EXPECT_EQ(BkMath::fastSin(0), 0);
  EXPECT_NEAR(BkMath::fastSin(kPi / 2), 1, 1e-9);
  EXPECT_NEAR(BkMath::fastSin(-kPi / 2), -1, 1e-9);
  EXPECT_NEAR(BkMath::fastCos(0), 1, 1e-9);
  // Folding by whole turns, on both sides, stays close to the true sine.
  for (double angle = -20; angle <= 20; angle += 0.37) {
    // The fast versions are approximations: within 1e-9 at the quarter turns checked above, but
    // allowed to be off by 0.0012 in between.
    EXPECT_NEAR(BkMath::fastSin(angle), std::sin(angle), 0.0012) << angle;
    EXPECT_NEAR(BkMath::fastCos(angle), std::cos(angle), 0.0012) << angle;
  }
  EXPECT_FALSE(std::isnan(BkMath::fastSin(1e300)));  // folding huge angles stays defined
}

TEST(BkMathTest, PointInRectangles) {
  EXPECT_TRUE(BkMath::pointInCoordinates(10, 10, 0, 0, 10, 10));
  EXPECT_FALSE(BkMath::pointInCoordinates(-0.1, 5, 0, 0, 10, 10));
  EXPECT_TRUE(BkMath::pointInBkRect(0, 10, BkRect(0, 0, 10, 10)));
  struct Rectangle {
    double x, y, width, height;
  };
  EXPECT_TRUE(BkMath::pointInRectangle(5, 5, Rectangle{0, 0, 5, 5}));
  EXPECT_FALSE(BkMath::pointInRectangle(5, 5.5, Rectangle{0, 0, 5, 5}));
}

TEST(BkMathTest, Constants) {
  // One above INT32_MIN, so its negation still fits an int32_t.
  EXPECT_EQ(BkMath::MIN_VALUE_INT, -2147483647);
  // The smallest positive double, not the most negative one.
  EXPECT_EQ(BkMath::MIN_VALUE_FLOAT, std::numeric_limits<double>::denorm_min());
  EXPECT_LT(BkMath::MAX_VALUE_FLOAT, std::numeric_limits<double>::max());
}

TEST(Int32Test, ConversionFromDouble) {
  struct Case {
    double value;
    int32_t expected;
  };
  // Finite values lose their fraction and keep the low 32 bits: 4294967297 is 2^32 + 1 and gives
  // 1, and 2^31 becomes INT32_MIN. Infinities give 0.
  const Case cases[] = {
      {2.9, 2},           {-2.9, -2},          {NAN, INT32_MIN},         {INFINITY, 0},
      {-INFINITY, 0},     {2147483648.0, INT32_MIN}, {4294967297.0, 1}, {-4294967297.0, -1},
      {1e30, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(toInt32(c.value), c.expected) << c.value;
  EXPECT_EQ(roundToInt32(2.5), 3);
  EXPECT_EQ(roundToInt32(-2.5), -2);
}

}  // namespace
}  // namespace brindlekit

#include "tests/brindlekit/math/FakeSprite.h"

namespace brindlekit {
namespace {

TEST(BkMathTest, DistancesBetweenWorldOrigins) {
  testing::FakeSprite a(0, 0, 1, 1);  // world origin (1, 1)
  testing::FakeSprite b(3, 4, 1, 1);  // world origin (4, 5): 5 away
  testing::FakeSprite near(2.5, 1, 1, 1);
  EXPECT_EQ(BkMath::distanceBetween(a, b), 5);
  // The world origins are (1, 1) and (3.5, 2), about 2.69 apart, and the fraction is dropped.
  EXPECT_EQ(BkMath::distanceBetween(a, near), 2);  // 2.5 truncated
  // The limit itself counts only when the last argument is true: at a distance of exactly 5 this
  // call holds and the next does not.
  EXPECT_TRUE(BkMath::isDistanceWithin(a, b, 5, true));
  EXPECT_FALSE(BkMath::isDistanceWithin(a, b, 5));
  EXPECT_TRUE(BkMath::isDistanceWithin(a, b, 5.0001));

  rt::Ref<BkPoint> weak = BkPoint::weak(1, -2);
  EXPECT_EQ(BkMath::distanceToPoint(a, weak), 3);
  EXPECT_TRUE(weak->_inPool);
  rt::Ref<BkPoint> strong = BkPoint::get(1, -2);
  EXPECT_FALSE(BkMath::isDistanceToPointWithin(a, strong, 3));
  EXPECT_TRUE(BkMath::isDistanceToPointWithin(a, strong, 3, true));
  EXPECT_FALSE(strong->_inPool);
  strong->put();
}

}  // namespace
}  // namespace brindlekit
