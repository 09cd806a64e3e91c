/*
 * Checks the vector operations that BkVector performs on a point it holds by reference. Some
 * change that point in place, others leave it alone and return a new one. Where the mathematics
 * has no answer, such as parallel lines or a zero vector, the result is NaN rather than an
 * exception. The later tests cover which arguments go back to the pool and that writes to the held
 * point can be observed.
 */
#include "brindlekit/math/BkVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brindlekit/math/BkCallbackPoint.h"

namespace brindlekit {
namespace {

constexpr double kPi = 3.141592653589793;

rt::Ref<BkPoint> P(double x, double y) { return rt::make<BkPoint>(x, y); }
BkVector V(double x, double y) { return BkVector(P(x, y)); }

// Results pass through sines and square roots, so a tolerance is needed: cos(90 degrees) comes out
// near 6e-17 rather than 0.
void expectPoint(const rt::Ref<BkPoint>& p, double x, double y) {
  EXPECT_NEAR(p->x(), x, 1e-9);
  EXPECT_NEAR(p->y(), y, 1e-9);
}

TEST(BkVectorTest, ZeroTestIsStrict) {
  // The limit itself, 0.0000001, does not count as zero; just below it does.
  EXPECT_FALSE(V(0.0000001, 0).isZero());
  EXPECT_TRUE(V(0.00000009, 0).isZero());
  BkVector tiny = V(0.00000009, 0);
  // Below the limit a vector has no usable direction, so normalize and set_length leave it as it
  // is, and its unit components and angle read 0.
  tiny.normalize();
  EXPECT_EQ(tiny.point()->x(), 0.00000009);  // unchanged
  EXPECT_EQ(tiny.get_dx(), 0);
  EXPECT_EQ(tiny.get_radians(), 0);
  tiny.set_length(10);
  EXPECT_EQ(tiny.point()->x(), 0.00000009);
}

TEST(BkVectorTest, AnglesAndLengths) {
  EXPECT_DOUBLE_EQ(V(0, 1).get_radians(), kPi / 2);
  EXPECT_DOUBLE_EQ(V(-1, 0).get_radians(), kPi);
  EXPECT_DOUBLE_EQ(V(1, 1).get_degrees(), 45);
  BkVector v = V(3, 4);
  EXPECT_EQ(v.get_length(), 5);
  EXPECT_EQ(v.get_lengthSquared(), 25);
  EXPECT_DOUBLE_EQ(v.get_dx(), 0.6);
  EXPECT_DOUBLE_EQ(v.get_dy(), 0.8);
  v.set_length(10);
  expectPoint(v.point(), 6, 8);
  // truncate only shortens: (6, 8) has length 10 and shrinks by 0.2 to (1.2, 1.6), while the unit
  // vector below is already under 2 and keeps its length.
  v.truncate(2);
  expectPoint(v.point(), 1.2, 1.6);
  BkVector unit = V(1, 0);
  unit.truncate(2);
  expectPoint(unit.point(), 1, 0);
  BkVector turned = V(2, 0);
  // Setting the angle keeps the length: (2, 0) turned to 90 degrees is (0, 2).
  turned.set_degrees(90);
  expectPoint(turned.point(), 0, 2);
}

TEST(BkVectorTest, Normals) {
  BkVector v = V(1, 2);
  // The left normal of (x, y) is (y, -x) and the right one (-y, x).
  expectPoint(v.leftNormal(), 2, -1);
  expectPoint(v.rightNormal(), -2, 1);
  EXPECT_EQ(v.get_lx(), 2);
  EXPECT_EQ(v.get_ly(), -1);
  EXPECT_EQ(v.get_rx(), -2);
  EXPECT_EQ(v.get_ry(), 1);
  // The perpendicular product uses the left normal: (0, -1) with (0, 1) gives -1. The cross
  // product 1 * 1 - 0 * 0 gives 1, the opposite sign.
  EXPECT_EQ(V(1, 0).perpProduct(P(0, 1)), -1);
  EXPECT_EQ(V(1, 0).crossProductLength(P(0, 1)), 1);
}

TEST(BkVectorTest, Sign) {
  BkVector origin = V(0, 0);
  // The sign of x1 * y2 - y1 * x2, with both points taken relative to the vector: 1 * 1 - 0 * 0 is
  // positive. Points in line give 0.
  EXPECT_EQ(origin.sign(P(1, 0), P(0, 1)), 1);
  EXPECT_EQ(origin.sign(P(0, 1), P(1, 0)), -1);
  EXPECT_EQ(origin.sign(P(1, 0), P(2, 0)), 0);
  // A NaN is neither above nor below 0, so it falls through to 0.
  EXPECT_EQ(origin.sign(P(NAN, 0), P(2, 0)), 0);
}

TEST(BkVectorTest, Bounces) {
  BkVector v = V(1, -1);
  // Reflection subtracts twice the part along the normal: that part is -1, so (1, -1) becomes (1,
  // 1).
  v.bounce(P(0, 1));
  expectPoint(v.point(), 1, 1);
  BkVector slide = V(3, -2);
  slide.bounceWithFriction(P(0, 1));  // no friction: only the reflected normal part
  expectPoint(slide.point(), 0, 2);
  BkVector rough = V(3, -2);
  // The part along the normal, -2, is reflected and halved to 1; the part along the surface, 3, is
  // halved to 1.5. With the defaults above, the surface part is multiplied by 0 and vanishes.
  rough.bounceWithFriction(P(0, 1), 0.5, 0.5);
  expectPoint(rough.point(), 1.5, 1);
}

TEST(BkVectorTest, Intersections) {
  BkVector direction = V(1, 0);
  // The vector runs from the first point, and the third argument runs from the second: x = 1 going
  // up from y = -1 meets y = 0 at (1, 0).
  expectPoint(direction.findIntersection(P(0, 0), P(1, -1), P(0, 2)), 1, 0);
  rt::Ref<BkPoint> parallel = direction.findIntersection(P(0, 0), P(1, -1), P(2, 0));
  EXPECT_TRUE(std::isnan(parallel->x()));
  EXPECT_TRUE(std::isnan(parallel->y()));
  // The crossing lies at the very end of the first segment, and an end counts. With the second
  // line moved to x = 2 it lies beyond the vector's length of 1, and the answer is NaN.
  expectPoint(direction.findIntersectionInBounds(P(0, 0), P(1, -1), P(0, 2)), 1, 0);
  EXPECT_TRUE(std::isnan(direction.findIntersectionInBounds(P(0, 0), P(2, -1), P(0, 2))->x()));
  // A crossing at the very start of a segment does not count.
  EXPECT_TRUE(std::isnan(direction.findIntersectionInBounds(P(0, 0), P(1, 0), P(0, 2))->x()));
  // The ratio is how many times the vector fits between its start and the crossing, here once. A
  // zero vector never gets there.
  EXPECT_DOUBLE_EQ(direction.ratio(P(0, 0), P(1, -1), P(0, 2)), 1);
  EXPECT_TRUE(std::isnan(V(0, 0).ratio(P(0, 0), P(1, -1), P(0, 2))));
}

TEST(BkVectorTest, ProjectionsAndAngles) {
  expectPoint(V(2, 3).projectTo(P(1, 0)), 2, 0);
  EXPECT_TRUE(std::isnan(V(2, 3).projectTo(P(0, 0))->x()));
  expectPoint(V(2, 3).projectToNormalized(P(0, 1)), 0, 3);
  EXPECT_TRUE(std::isnan(V(0, 0).radiansBetween(P(1, 0))));
  EXPECT_TRUE(std::isnan(V(1, 0).radiansBetween(P(0, 0))));
  EXPECT_DOUBLE_EQ(V(1, 0).degreesBetween(P(0, 5)), 90);
  // Only the argument is normalized: (3, 4) with (10, 0) scaled to (1, 0) gives 3.
  EXPECT_DOUBLE_EQ(V(3, 4).dotProdWithNormalizing(P(10, 0)), 3);
  // Opposite directions count as parallel.
  EXPECT_TRUE(V(1, 2).isParallel(P(-2, -4)));
  EXPECT_TRUE(V(1, 2).isPerpendicular(P(-2, 1)));
  EXPECT_DOUBLE_EQ(V(1, 1).dist(P(4, 5)), 5);
}

TEST(BkVectorTest, ValidityAndUnitLength) {
  EXPECT_TRUE(V(0.6, 0.8).isNormalized());
  // The squared length is 1.00000001, and even that is too far from 1.
  EXPECT_FALSE(V(1, 0.0001).isNormalized());
  EXPECT_FALSE(V(NAN, 0).isValid());
  EXPECT_FALSE(V(INFINITY, 0).isValid());
  EXPECT_TRUE(V(1, 2).isValid());
}

TEST(BkVectorTest, RotationsAndNewVectors) {
  BkVector v = V(1, 0);
  v.rotateByDegrees(90);
  expectPoint(v.point(), 0, 1);
  // The sine comes first, then the cosine: (0, 1) turned by another 90 degrees is (-1, 0).
  v.rotateWithTrig(1, 0);
  expectPoint(v.point(), -1, 0);
  // The New forms work on a copy, so v still reads (-1, 0) afterwards.
  rt::Ref<BkPoint> sum = v.addNew(BkVector::weak(3, 3));
  expectPoint(sum, 2, 3);
  expectPoint(v.point(), -1, 0);
  expectPoint(v.negateNew(), 1, 0);
  expectPoint(v.scaleNew(3), -3, 0);
  expectPoint(v.subtractNew(P(1, 1)), -2, -1);
  v.zero();
  expectPoint(v.point(), 0, 0);
}

TEST(BkVectorTest, WeakArgumentsGoBackUnlessTheOperationIsWeak) {
  rt::Ref<BkPoint> spent = BkVector::weak(1, 0);
  V(1, 1).dotProduct(spent);
  EXPECT_TRUE(spent->_inPool);
  rt::Ref<BkPoint> kept = BkVector::weak(1, 0);
  V(1, 1).dotProductWeak(kept);
  V(1, 1).projectToNormalizedWeak(kept);
  V(1, 1).isParallelWeak(kept);
  EXPECT_FALSE(kept->_inPool);
  // The references are kept in a vector so that each point's flag can be read after the call.
  std::vector<rt::Ref<BkPoint>> args{BkVector::weak(0, 0), BkVector::weak(1, -1), BkVector::weak(0, 2)};
  V(1, 0).findIntersection(args[0], args[1], args[2]);
  for (const auto& arg : args) EXPECT_TRUE(arg->_inPool);
  // The Weak forms left this point in use, so giving it back falls to the caller.
  kept->put();
}

// BkPoint pairs its own operator new and delete. GCC 12 guesses, when
// optimising, that a point might be a bare rt::Object whose destructor frees
// with the global delete, and warns about that path, which never runs.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
TEST(BkVectorTest, WritesGoThroughTheSetters) {
  int calls = 0;
  auto watched = rt::make<BkCallbackPoint>([&](BkPoint&) { ++calls; });
  watched->set(3, 4);
  // The set above has already run the callback, so the count starts again before the call under
  // test.
  calls = 0;
  BkVector(watched).normalize();
  EXPECT_GT(calls, 0);
  calls = 0;
  BkVector(watched).negate();
  // One write per coordinate. The wrapper shares the watched point instead of copying it, which is
  // why the callback runs at all and the point itself ends at -0.6.
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(watched->x(), -0.6, 1e-12);
}

TEST(BkVectorTest, PointToVectorTakesAPooledCopy) {
  auto p = rt::make<BkPoint>(2, 5);
  rt::Ref<BkPoint> v = p->toVector();
  EXPECT_NE(v.get(), p.get());
  expectPoint(v, 2, 5);
  // The copy came from the pool, and the caller gives it back.
  v->put();
}
#pragma GCC diagnostic pop

}  // namespace
}  // namespace brindlekit
