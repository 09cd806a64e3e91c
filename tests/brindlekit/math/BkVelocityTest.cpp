/*
 * Checks how velocities are computed and how sprites are steered, with a plain struct standing in
 * for a sprite. computeVelocity is arithmetic on its arguments alone, so it is tried on a table
 * and then compared bit for bit with a plainly written copy of the rule. The steering functions
 * return little and instead write the sprite's velocity, acceleration and maxVelocity. Those
 * points keep their values between calls, so within a test the order of calls matters.
 */
#include "brindlekit/math/BkVelocity.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/brindlekit/math/FakeSprite.h"

namespace brindlekit {
namespace {

using testing::FakeSprite;

TEST(BkVelocityTest, ComputeVelocity) {
  struct Case {
    double velocity, acceleration, drag, max, elapsed, expected;
  };
  // Drag of 100 over 0.05 s removes 5: 10 becomes 5, while 3 stops at 0 instead of turning round.
  // With acceleration, drag is ignored: 90 + 50 * 0.5 = 115, cut to 100. A maximum of 0 means no
  // limit, and a negative one pulls 5 down to -10.
  const Case cases[] = {
      {10, 0, 100, 0, 0.05, 5},   {3, 0, 100, 0, 0.05, 0},     {-3, 0, 100, 0, 0.05, 0},
      {-10, 0, 100, 0, 0.05, -5}, {90, 50, 100, 100, 0.5, 100}, {5, 0, 0, -10, 1, -10},
      {-500, 0, 0, 100, 1, -100}, {7, 0, 0, 0, 1, 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(BkVelocity::computeVelocity(c.velocity, c.acceleration, c.drag, c.max, c.elapsed),
                     c.expected)
        << c.velocity << " " << c.acceleration << " " << c.drag << " " << c.max;
  }
  // NaN differs from 0, so it counts as an acceleration and carries through to the result.
  EXPECT_TRUE(std::isnan(BkVelocity::computeVelocity(1, NAN, 0, 0, 1)));
}

// The rule with every test spelled out, as it was first written; the engine's
// form takes shortcuts (a positive limit as a minimum and a maximum) that must
// not change a result, nor the sign of a 0.
double velocityRuleAsWritten(double velocity, double acceleration, double drag, double max, double elapsed) {
  // Drag is looked at only when the acceleration is 0 or -0; a NaN takes the first branch.
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    double d = drag * elapsed;
    // Drag acts towards 0 from either side. A speed smaller than the step d fails both tests and
    // becomes 0, which also turns a -0 into 0.
    if (velocity - d > 0) {
      velocity -= d;
    } else if (velocity + d < 0) {
      velocity += d;
    } else {
      velocity = 0;
    }
  }
  // A resting object is exempt from the limit. Without the first test, a velocity of 0 and a
  // negative maximum of -3 would give -3, because 0 > -3.
  if (velocity != 0 && max != 0) {
    if (velocity > max) {
      velocity = max;
    } else if (velocity < -max) {
      velocity = -max;
    }
  }
  return velocity;
}

TEST(BkVelocityTest, ComputeVelocityGivesTheResultsOfTheRuleAsWritten) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Signed zeros, infinities and NaNs expose shortcuts that ordinary values hide. 5e-324 is the
  // smallest positive double: times 0.5 it rounds to 0, so a drag that is not 0 can still give a
  // step of 0.
  const double awkward[] = {0.0, -0.0, 3, -3, 250, -250, 5e-324, infinity, -infinity, nan, -nan};
  int differences = 0;
  for (double velocity : awkward) {
    for (double acceleration : awkward) {
      for (double drag : awkward) {
        for (double max : awkward) {
          for (double elapsed : {0.0, -0.0, 0.5, -0.5, infinity, nan}) {
            const double expected = velocityRuleAsWritten(velocity, acceleration, drag, max, elapsed);
            const double actual = BkVelocity::computeVelocity(velocity, acceleration, drag, max, elapsed);
            // Bit for bit, so 0 and -0 differ; any NaN stands for any other
            // (which one an operation passes on is the compiler's choice).
            const bool same = std::bit_cast<uint64_t>(actual) == std::bit_cast<uint64_t>(expected) ||
                              (std::isnan(actual) && std::isnan(expected));
            // Each mismatch is counted but only the first five are printed, since one mistake
            // could fail thousands of the 87846 combinations.
            if (!same && ++differences <= 5) {
              ADD_FAILURE() << "velocity " << velocity << ", acceleration " << acceleration << ", drag " << drag
                            << ", max " << max << ", elapsed " << elapsed << ": " << actual << " instead of "
                            << expected;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(BkVelocityTest, AccelerationAimsAtTargets) {
  FakeSprite source(0, 0);
  source.velocity->set(5, 5);
  // The speed is split by cosine and sine, so a quarter turn puts all of it on y; the last
  // argument says whether to reset the velocity first.
  BkVelocity::accelerateFromAngle(source, 3.141592653589793 / 2, 10, 20, false);
  EXPECT_EQ(source.velocity->x(), 5);  // kept: no reset asked for
  EXPECT_NEAR(source.acceleration->x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(source.acceleration->y(), 10);
  EXPECT_NEAR(source.maxVelocity->x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(source.maxVelocity->y(), 20);

  FakeSprite dest(-3, 0);
  // The reset is on by default, so the velocity of 5 from before is gone. The acceleration points
  // left, at -10, while the limit is a size without direction.
  BkVelocity::accelerateTowardsObject(source, dest, 10, 20);
  EXPECT_EQ(source.velocity->x(), 0);
  EXPECT_DOUBLE_EQ(source.acceleration->x(), -10);
  EXPECT_DOUBLE_EQ(source.maxVelocity->x(), 20);  // always positive

  rt::Ref<BkPoint> target = BkPoint::weak(0, -4);
  BkVelocity::accelerateTowardsPoint(source, target, 2, 3);
  EXPECT_DOUBLE_EQ(source.acceleration->y(), -2);
  // The target was weak, so the function gives it back after reading it.
  EXPECT_TRUE(target->_inPool);
}

TEST(BkVelocityTest, MoveTowardsUsesSpeedOrArrivalTime) {
  FakeSprite source(0, 0);
  FakeSprite dest(150, 200);  // 250 away
  // An arrival time overrides the speed: 250 pixels in 500 ms is 500 per second, and the 60 is not
  // used.
  BkVelocity::moveTowardsObject(source, dest, 60, 500);
  EXPECT_DOUBLE_EQ(std::hypot(source.velocity->x(), source.velocity->y()), 500);
  // Without a time the default speed of 60 applies, split by direction: 60 * 150 / 250 = 36 and 60
  // * 200 / 250 = 48.
  BkVelocity::moveTowardsObject(source, dest);
  EXPECT_DOUBLE_EQ(std::hypot(source.velocity->x(), source.velocity->y()), 60);
  EXPECT_DOUBLE_EQ(source.velocity->x(), 36);
  EXPECT_DOUBLE_EQ(source.velocity->y(), 48);

  rt::Ref<BkPoint> target = BkPoint::weak(0, 100);
  // 100 pixels in 2000 ms make 50 per second.
  BkVelocity::moveTowardsPoint(source, target, 60, 2000);
  EXPECT_NEAR(source.velocity->x(), 0, 1e-12);
  EXPECT_DOUBLE_EQ(source.velocity->y(), 50);
  EXPECT_TRUE(target->_inPool);
}

TEST(BkVelocityTest, VelocityFromAngleAndFacing) {
  rt::Ref<BkPoint> right = BkVelocity::velocityFromAngle(0, 7);
  EXPECT_DOUBLE_EQ(right->x(), 7);
  EXPECT_DOUBLE_EQ(right->y(), 0);
  FakeSprite up(0, 0);
  up.facing = 0x0100;
  rt::Ref<BkPoint> v = BkVelocity::velocityFromFacing(up, 10);
  EXPECT_NEAR(v->x(), 0, 1e-12);
  // y grows downwards, so facing up gives a negative y.
  EXPECT_DOUBLE_EQ(v->y(), -10);
  // The returned points belong to the caller, who puts them back.
  right->put();
  v->put();
}

}  // namespace
}  // namespace brindlekit

namespace brindlekit {
namespace {

TEST(BkVelocityTest, TouchTargetsUseTheirScreenPosition) {
  // Starts from an empty pool, so that the length of 1 below can only be the screen position.
  BkPoint::get_pool().clear();
  testing::FakeSprite source(10, 10, 5, 5);  // screen (10, 10), world origin (15, 15)
  testing::FakeTouch touch{10, 40};
  // The angle starts at the screen position, without the origin: (10, 10) to (10, 40) is straight
  // down. From (15, 15) it would be more than 90 degrees.
  EXPECT_DOUBLE_EQ(BkAngle::angleBetweenTouch(source, touch, true), 90);
  EXPECT_EQ(BkPoint::get_pool().get_length(), 1);  // the screen position went back
  // The distance starts at the world origin: sqrt(5 * 5 + 25 * 25) is about 25.495, and the
  // fraction is dropped.
  EXPECT_EQ(BkMath::distanceToTouch(source, touch), 25);  // from (15, 15) to (10, 40)
  EXPECT_TRUE(BkMath::isDistanceToTouchWithin(source, touch, 26));
  // The comparison uses the full distance, 25.495, and not the 25 returned above, which would
  // pass.
  EXPECT_FALSE(BkMath::isDistanceToTouchWithin(source, touch, 25.4));

  BkVelocity::moveTowardsTouch(source, touch, 60, 1000);
  EXPECT_NEAR(source.velocity->x(), 0, 1e-9);
  // Direction and distance have different starting points here: straight down from the screen
  // position, at the whole distance of 25 covered in 1000 ms.
  EXPECT_DOUBLE_EQ(source.velocity->y(), 25);
  BkVelocity::accelerateTowardsTouch(source, touch, 4, 8);
  // Accelerating resets the velocity that the move has just set.
  EXPECT_EQ(source.velocity->y(), 0);
  EXPECT_DOUBLE_EQ(source.acceleration->y(), 4);
  EXPECT_DOUBLE_EQ(source.maxVelocity->y(), 8);
}

}  // namespace
}  // namespace brindlekit
