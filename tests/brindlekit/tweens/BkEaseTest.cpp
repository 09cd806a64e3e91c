/*
 * Checks easing curves, plain functions from progress to eased value, against numbers worked out
 * by hand. Most lookups go through BkEase::byName, which turns a name into a function pointer, or
 * null for an unknown name. A table covers fixed points inside the range; separate tests cover the
 * ends, the split points, input outside 0 to 1, and the constants the curves read. Those constants
 * are writable and shared by the whole process, so the test that changes them has to put them
 * back.
 */
#include "brindlekit/tweens/BkEase.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brindlekit {
namespace {

struct EaseCase {
  const char* name;
  double t;
  // Derived from the formula, not copied from a run: quadInOut at 0.75 is 1 - 2 * 0.25 * 0.25 =
  // 0.875.
  double expected;
};

// Values worked out by hand from the curve definitions at fixed t, including
// each in-out curve on both sides of its split and at the split itself.
const EaseCase kCases[] = {
    {"linear", 0.3, 0.3},
    {"quadIn", 0.5, 0.25},
    {"quadOut", 0.25, 0.4375},
    {"quadInOut", 0.25, 0.125},
    {"quadInOut", 0.5, 0.5},
    {"quadInOut", 0.75, 0.875},
    {"cubeIn", 0.5, 0.125},
    {"cubeOut", 0.5, 0.875},
    {"cubeInOut", 0.25, 0.0625},
    {"cubeInOut", 0.75, 0.9375},
    {"quartIn", 0.5, 0.0625},
    {"quartOut", 0.5, 0.9375},
    {"quartInOut", 0.25, 0.03125},
    {"quartInOut", 0.75, 0.96875},
    {"quintIn", 0.5, 0.03125},
    {"quintOut", 0.5, 0.96875},
    {"quintInOut", 0.25, 0.015625},
    {"quintInOut", 0.75, 0.984375},
    {"smoothStepIn", 0.5, 0.3125},
    {"smoothStepOut", 0.5, 0.6875},
    {"smoothStepInOut", 0.25, 0.15625},
    {"smootherStepIn", 0.5, 0.2070312500},
    {"smootherStepOut", 0.5, 0.79296875},
    {"smootherStepInOut", 0.25, 0.103515625},
    {"sineIn", 0.5, 1 - std::cos(M_PI / 4)},
    {"sineOut", 0.5, std::sin(M_PI / 4)},
    {"sineInOut", 0.25, 0.5 - 0.5 * std::cos(M_PI / 4)},
    {"bounceOut", 0.2, 7.5625 * 0.04},
    {"bounceOut", 0.5, 7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75},
    {"bounceIn", 0.5, 1 - (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75)},
    {"bounceInOut", 0.25, 0.5 * (1 - (7.5625 * (0.5 - 1.5 / 2.75) * (0.5 - 1.5 / 2.75) + 0.75))},
    {"bounceInOut", 0.6, 0.5 * 7.5625 * 0.04 + 0.5},
    {"circIn", 0.6, 0.2},
    {"circOut", 0.4, 0.8},
    {"circInOut", 0.25, -0.5 * (std::sqrt(0.75) - 1)},
    {"circInOut", 0.75, 0.5 * (std::sqrt(0.75) + 1)},
    {"expoIn", 0.5, 1.0 / 32},
    {"expoOut", 0.5, 1 - 1.0 / 32},
    {"expoInOut", 0.25, 0.5 / 32},
    {"expoInOut", 0.5, 0.5},
    {"backIn", 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backOut", 0.5, 1 - 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backInOut", 0.25, 0.5 * 0.25 * (2.70158 * 0.5 - 1.70158)},
    {"backInOut", 0.75, 0.5 * (1 - 0.25 * (2.70158 * 0.5 - 1.70158)) + 0.5},
    {"elasticIn", 0.5, -(std::pow(2.0, -5) * std::sin((-0.5 - 0.1) * 2 * M_PI / 0.4))},
    {"elasticOut", 0.5, std::pow(2.0, -5) * std::sin((0.5 - 0.1) * 2 * M_PI / 0.4) + 1},
    {"elasticInOut", 0.25, -0.5 * std::pow(2.0, -2.5) * std::sin((-0.25 - 0.1) * 2 * M_PI / 0.4)},
    {"elasticInOut", 0.75, 0.5 * std::pow(2.0, -2.5) * std::sin((0.25 - 0.1) * 2 * M_PI / 0.4) + 1},
};

TEST(BkEaseTest, CurvesMatchTheirDefinitionsAtFixedProgress) {
  for (const EaseCase& c : kCases) {
    EaseCurve curve = BkEase::byName(c.name);
    // Fatal, since calling a null curve on the next line would crash the whole run.
    ASSERT_NE(curve, nullptr) << c.name;
    // The tolerance allows for rounding, as the table may arrange a formula differently from the
    // curve.
    EXPECT_NEAR(curve(c.t), c.expected, 1e-12) << c.name << "(" << c.t << ")";
  }
}

TEST(BkEaseTest, EndPointsAreExactExceptTheDocumentedOnes) {
  // elasticInOut belongs here although elasticIn and elasticOut do not: at t = 0 its sine argument
  // is (-0.5 - 0.1) * 2 * pi / 0.4 = -3 * pi, where the sine is zero, and at t = 1 it is 2 * pi.
  const char* exactAtBothEnds[] = {
      "linear", "quadIn", "quadOut", "quadInOut", "cubeIn", "cubeOut", "cubeInOut",
      "quartIn", "quartOut", "quartInOut", "quintIn", "quintOut", "quintInOut",
      "smoothStepIn", "smoothStepOut", "smoothStepInOut", "smootherStepIn",
      "smootherStepOut", "smootherStepInOut", "sineIn", "sineOut", "sineInOut", "bounceIn",
      "bounceOut", "bounceInOut", "circIn", "circOut", "circInOut", "backIn", "backOut",
      "backInOut", "elasticInOut"};
  for (const char* name : exactAtBothEnds) {
    EaseCurve curve = BkEase::byName(name);
    ASSERT_NE(curve, nullptr) << name;
    EXPECT_NEAR(curve(0), 0.0, 1e-15) << name;
    EXPECT_NEAR(curve(1), 1.0, 1e-15) << name;
  }
  EXPECT_EQ(BkEase::bounceOut(1), 1.0);
  EXPECT_EQ(BkEase::bounceIn(0), 0.0);
  // The exponential term is 2^-10 = 0.0009765625 at its smallest within the range and never
  // reaches zero, so expoIn starts slightly above 0 and expoOut ends at 1 - 2^-10. expoInOut
  // halves the gap to 2^-11.
  EXPECT_EQ(BkEase::expoIn(0), 0.0009765625);
  EXPECT_EQ(BkEase::expoOut(1), 0.9990234375);
  EXPECT_EQ(BkEase::expoInOut(0), 0.00048828125);
  EXPECT_EQ(BkEase::expoInOut(1), 0.99951171875);
  // Here the sine is at full swing where the 2^-10 factor is left, so the whole gap shows: below 0
  // at the start of elasticIn, above 1 at the end of elasticOut.
  EXPECT_NEAR(BkEase::elasticIn(0), -0.0009765625, 1e-15);
  EXPECT_NEAR(BkEase::elasticOut(1), 1.0009765625, 1e-15);
}

TEST(BkEaseTest, BreakPointsTakeTheNextArcOrBranch) {
  // Strict comparison: B1 itself belongs to the second arc.
  EXPECT_EQ(BkEase::bounceOut(BkEase::B1), 0.9999999999999999);
  // Both halves meet at 0.5, so either branch gives the same value and the curve has no jump.
  EXPECT_EQ(BkEase::quadInOut(0.5), 0.5);
  EXPECT_EQ(BkEase::cubeInOut(0.5), 0.5);
  EXPECT_EQ(BkEase::expoInOut(0.5), 0.5);
}

// Callers must accept results beyond 0 and 1. backIn(0.2) is 0.04 * (2.70158 * 0.2 - 1.70158),
// about -0.046, and backOut(0.8) mirrors it at about 1.046. circIn(1.5) takes the root of 1 -
// 2.25, which is NaN.
TEST(BkEaseTest, ValuesOutsideTheUnitRangeAreNotClamped) {
  EXPECT_LT(BkEase::backIn(0.2), 0.0);
  EXPECT_GT(BkEase::backOut(0.8), 1.0);
  EXPECT_TRUE(std::isnan(BkEase::circIn(1.5)));
  EXPECT_EQ(BkEase::quadIn(2), 4.0);
}

// Changes shared constants, so the checks between saving and restoring are non-fatal: a failed
// ASSERT would return early and leave later tests with altered curves.
TEST(BkEaseTest, ConstantsAreReadAtEveryEvaluation) {
  const double savedAmplitude = BkEase::ELASTIC_AMPLITUDE;
  const double savedPi2 = BkEase::PI2;
  const double inOutBefore = BkEase::elasticInOut(0.3);
  BkEase::ELASTIC_AMPLITUDE = 0.5;  // asin(2) is NaN
  EXPECT_TRUE(std::isnan(BkEase::elasticIn(0.5)));
  EXPECT_TRUE(std::isnan(BkEase::elasticOut(0.5)));
  // elasticInOut does not read the amplitude, so its value must stay identical while the other two
  // turn to NaN.
  EXPECT_EQ(BkEase::elasticInOut(0.3), inOutBefore);
  BkEase::PI2 = M_PI;
  // With PI2 doubled to pi, sineOut(0.5) is sin(pi / 2) = 1 instead of sin(pi / 4), about 0.707.
  EXPECT_NEAR(BkEase::sineOut(0.5), 1.0, 1e-15);
  BkEase::ELASTIC_AMPLITUDE = savedAmplitude;
  BkEase::PI2 = savedPi2;
}

TEST(BkEaseTest, UnknownNamesHaveNoCurve) {
  // Lookup is case-sensitive: "quadOut" exists, "quadout" does not.
  EXPECT_EQ(BkEase::byName("quadout"), nullptr);
  EXPECT_EQ(BkEase::byName(""), nullptr);
  // The lookup returns the function itself, so curves can be compared by address.
  EXPECT_EQ(BkEase::byName("elasticInOut"), &BkEase::elasticInOut);
}

}  // namespace
}  // namespace brindlekit
