/*
 * Checks angle wrapping, unit conversion and the angles between sprites, points and facing flags
 * against known results. Sprites are compared by world origin, their position plus their origin,
 * with y growing downwards, so 90 degrees points down. A weak point handed to a call goes back to
 * the pool, while a point returned by one is the caller's to put back.
 */
#include "brindlekit/math/BkAngle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/brindlekit/math/FakeSprite.h"

namespace brindlekit {
namespace {

using testing::FakeSprite;
constexpr double kPi = 3.141592653589793;

TEST(BkAngleTest, WrapAngle) {
  struct Case {
    double angle, expected;
  };
  // Both 180 and -180 stay as they are, while 181 drops a turn to -179. -541 needs two turns: -541
  // + 720 = 179.
  const Case cases[] = {{540, 180},  {-190, 170}, {180, 180}, {-180, -180}, {181, -179},
                        {-541, 179}, {0, 0},      {725, 5},   {3600005.5, 5.5}};
  for (const Case& c : cases) EXPECT_NEAR(BkAngle::wrapAngle(c.angle), c.expected, 1e-6) << c.angle;
  EXPECT_TRUE(std::isnan(BkAngle::wrapAngle(NAN)));
  double far = BkAngle::wrapAngle(1e300);  // must not step 360 at a time
  EXPECT_GE(far, -180);
  EXPECT_LE(far, 180);
}

TEST(BkAngleTest, Conversions) {
  EXPECT_DOUBLE_EQ(BkAngle::asDegrees(kPi), 180);
  EXPECT_DOUBLE_EQ(BkAngle::asRadians(90), kPi / 2);
  EXPECT_DOUBLE_EQ(BkAngle::get_TO_DEG() * BkAngle::get_TO_RAD(), 1);
}

TEST(BkAngleTest, AnglesBetweenWorldOrigins) {
  FakeSprite a(10, 10, 5, 5);  // world origin (15, 15)
  FakeSprite same(5, 5, 10, 10);
  FakeSprite below(15, 20, 0, 5);
  EXPECT_EQ(BkAngle::angleBetween(a, same), 0);
  EXPECT_DOUBLE_EQ(BkAngle::angleBetween(a, below), kPi / 2);
  EXPECT_DOUBLE_EQ(BkAngle::angleBetween(a, below, true), 90);
  rt::Ref<BkPoint> left = BkPoint::weak(5, 15);
  EXPECT_DOUBLE_EQ(BkAngle::angleBetweenPoint(a, left, true), 180);
  EXPECT_TRUE(left->_inPool);
}

TEST(BkAngleTest, AngleFromFacing) {
  struct Case {
    int32_t facing;
    double degrees;
  };
  // Opposite flags together, as in 0x0011 and 0x1100, give 0 like no flag at all.
  const Case cases[] = {{0x0001, 180}, {0x0010, 0},    {0x0100, -90}, {0x0101, -135},
                        {0x0110, -45}, {0x1000, 90},   {0x1001, 135}, {0x1010, 45},
                        {0x0011, 0},   {0x1100, 0},    {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(BkAngle::angleFromFacing(c.facing, true), c.degrees) << c.facing;
    EXPECT_DOUBLE_EQ(BkAngle::angleFromFacing(c.facing), c.degrees * kPi / 180) << c.facing;
  }
}

TEST(BkAngleTest, PolarAndCartesian) {
  // The result holds the radius in x and the angle in degrees in y, so (0, -1) becomes (1, -90).
  rt::Ref<BkPoint> polar = BkAngle::getPolarCoords(0, -1);
  EXPECT_EQ(polar->x(), 1);
  EXPECT_EQ(polar->y(), -90);
  auto into = rt::make<BkPoint>();
  EXPECT_EQ(BkAngle::getCartesianCoords(2, 90, into).get(), into.get());
  EXPECT_NEAR(into->x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(into->y(), 2);
  polar->put();
}

}  // namespace
}  // namespace brindlekit
