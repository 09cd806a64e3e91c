// Quarter-turn rotations are exact and agree with a rotation by angle; single
// coordinate transforms match the full point transform.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "brindlekit/math/BkMatrix.h"

namespace brindlekit {
namespace {

// Quarter and half turns can be done by swapping and negating entries, with no rounding, so turns
// that add up to nothing must give back the start exactly, here under plain equality.
TEST(BkMatrixTest, FixedRotationsAreExactAndMatchTheTrigRotation) {
  const BkMatrix start(1.5, -0.25, 0.75, 2, 10, -3);
  BkMatrix m = start;
  m.rotateByPositive90().rotateByPositive90().rotateByPositive90().rotateByPositive90();
  EXPECT_EQ(m, start);
  m.rotateBy180().rotateBy180();
  EXPECT_EQ(m, start);
  m.rotateByPositive90().rotateByNegative90();
  EXPECT_EQ(m, start);

  struct Case {
    double radians;
    BkMatrix (*turn)(BkMatrix);
  };
  const Case cases[] = {
      {std::numbers::pi / 2, [](BkMatrix x) { return x.rotateByPositive90(); }},
      {-std::numbers::pi / 2, [](BkMatrix x) { return x.rotateByNegative90(); }},
      {std::numbers::pi, [](BkMatrix x) { return x.rotateBy180(); }},
  };
  for (const Case& c : cases) {
    BkMatrix byTrig = start;
    // std::cos(std::numbers::pi / 2) is not exactly 0 in doubles, so the rotations by sine and
    // cosine are matched to within 1e-12 instead.
    byTrig.rotateWithTrig(std::cos(c.radians), std::sin(c.radians));
    display::Matrix byAngle = start;
    byAngle.rotate(c.radians);
    const BkMatrix fixed = c.turn(start);
    // Pointers to members let one loop compare all six entries, the translation included, since a
    // turn moves tx and ty too.
    for (double display::Matrix::*field : {&display::Matrix::a, &display::Matrix::b, &display::Matrix::c, &display::Matrix::d, &display::Matrix::tx,
                                            &display::Matrix::ty}) {
      EXPECT_NEAR(fixed.*field, byTrig.*field, 1e-12) << c.radians;
      EXPECT_NEAR(fixed.*field, byAngle.*field, 1e-12) << c.radians;
    }
  }
}

TEST(BkMatrixTest, SingleCoordinateTransformsMatchThePointTransform) {
  const BkMatrix identity;
  EXPECT_EQ(identity.transformX(1, 0), 1);
  EXPECT_EQ(identity.transformY(0, 1), 1);
  // Six different entries, so that a mixed-up one shows as a wrong coordinate.
  const BkMatrix m(2, 3, 5, 7, 11, 13);
  const display::Point p = m.transformPoint(-4, 6);
  EXPECT_EQ(m.transformX(-4, 6), p.x);
  EXPECT_EQ(m.transformY(-4, 6), p.y);
}

}  // namespace
}  // namespace brindlekit
