/*
 * Pins down the numeric rules of Std and Math at their edges. Conversions to Int truncate or round
 * first and then keep the low 32 bits, while NaN and infinities become INT32_MIN. Text parsing
 * reads the longest valid prefix and reports a missing number as an empty optional or NaN. The
 * tests are independent and share only the two constants below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/Error.h"
#include "runtime/Math.h"
#include "runtime/Std.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

TEST(StdInt, TruncatesTowardZeroAndWrapsTo32Bits) {
  struct Case { double in; int32_t out; };
  // Wrapping works modulo 2^32: -2147483649 plus 4294967296 is 2147483647, and 2^32 + 5 leaves 5.
  const Case cases[] = {
      {0.0, 0},          {-0.0, 0},           {1.9, 1},
      {-1.9, -1},        {2147483647.0, 2147483647},
      {2147483648.0, INT32_MIN},               // 2^31 wraps
      {-2147483648.0, INT32_MIN},              {-2147483649.0, 2147483647},
      {4294967296.0 + 5, 5},                   {-4294967296.0 - 5, -5},
      {1e20, static_cast<int32_t>(1661992960)},  // low 32 bits of 10^20
      {kNaN, INT32_MIN},  {kInf, INT32_MIN},  {-kInf, INT32_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::Std::int_(c.in), c.out) << "input " << c.in;
}

TEST(StdParseInt, ReadsSignDigitsAndHexPrefix) {
  struct Case { const char* in; std::optional<int32_t> out; };
  // An empty optional means no digit was found, which differs from a parsed 0. "0x" without hex
  // digits still yields 0, and 0xFFFFFFFF sets all 32 bits, which is -1.
  const Case cases[] = {
      {"42", 42},          {" -7x", -7},          {"\t\n+13 apples", 13},
      {"0x1F", 31},        {"0X1f", 31},          {"-0x10", -16},
      {"0xFFFFFFFF", -1},  {"2147483648", INT32_MIN},   // wraps like Int arithmetic
      {"0x", 0},           {"0xg", 0},            {"007", 7},
      {"", std::nullopt},  {"   ", std::nullopt}, {"-", std::nullopt},
      {"x12", std::nullopt}, {"+-1", std::nullopt}, {"1.9", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::Std::parseInt(c.in), c.out) << "input '" << c.in << "'";
}

TEST(StdParseFloat, ReadsTheLongestNumericPrefix) {
  struct Case { const char* in; double out; };
  const Case cases[] = {
      {"1.5", 1.5},       {"  -2.25abc", -2.25},  {"+.5", 0.5},
      {"3.", 3.0},        {"1e3", 1000.0},        {"1e", 1.0},
      {"2E-2x", 0.02},    {"7e+", 7.0},           {"12px", 12.0},
      {"1e999", kInf},    {"-1e999", -kInf},      {"1e-999", 0.0},
      {"4.9e-324", 4.9e-324},  // the smallest subnormal stays itself
  };
  for (const Case& c : cases) EXPECT_EQ(rt::Std::parseFloat(c.in), c.out) << "input '" << c.in << "'";
  // "inf" and "nan" are listed because strtod would accept them as numbers; here "inf" must give
  // NaN, not infinity.
  for (const char* noNumber : {"", "abc", ".", "-", "e5", "inf", "nan", " .e1"}) {
    EXPECT_TRUE(std::isnan(rt::Std::parseFloat(noNumber))) << "input '" << noNumber << "'";
  }
}

TEST(MathRound, TakesHalvesUpAndConvertsLikeStdInt) {
  struct Case { double in; int32_t out; };
  // Halves go toward positive infinity, so -2.5 gives -2 where std::round gives -3. 3e9 then wraps
  // to 3000000000 - 4294967296 = -1294967296.
  const Case cases[] = {
      {2.5, 3},   {-2.5, -2},  {-2.51, -3}, {0.49, 0},
      {-0.5, 0},  {1.5, 2},    {kNaN, INT32_MIN},
      {3e9, static_cast<int32_t>(3000000000u)},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::Math::round(c.in), c.out) << "input " << c.in;
  EXPECT_EQ(rt::Math::floor(-1.5), -2);
  EXPECT_EQ(rt::Math::ceil(-1.5), -1);
}

TEST(MathRemainder, FloatKeepsDividendSignIntThrowsOnZero) {
  EXPECT_EQ(rt::Math::fmod(-7.5, 2), -1.5);
  EXPECT_EQ(rt::Math::fmod(7.5, -2), 1.5);
  EXPECT_TRUE(std::isnan(rt::Math::fmod(1, 0)));
  EXPECT_TRUE(std::isnan(rt::Math::fmod(kInf, 3)));

  EXPECT_EQ(rt::Math::imod(-7, 3), -1);
  EXPECT_EQ(rt::Math::imod(7, -3), 1);
  // In C++ INT32_MIN % -1 is undefined because the quotient overflows, so imod cannot simply apply
  // the operator to this pair.
  EXPECT_EQ(rt::Math::imod(INT32_MIN, -1), 0);
  try {
    rt::Math::imod(5, 0);
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Mod by 0 Error.");
    EXPECT_TRUE(e.isString());
  }
}

TEST(MathWrapping, IntArithmeticWrapsAt32Bits) {
  // Signed overflow is undefined in C++, so plain int operators would not guarantee these results.
  // Negating INT32_MIN returns it unchanged, as 2147483648 does not fit.
  EXPECT_EQ(rt::Math::iadd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(rt::Math::isub(INT32_MIN, 1), INT32_MAX);
  EXPECT_EQ(rt::Math::imul(65536, 65536), 0);
  EXPECT_EQ(rt::Math::ineg(INT32_MIN), INT32_MIN);
}

}  // namespace
