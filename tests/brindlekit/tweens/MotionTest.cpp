// Motion tweens: points along lines, curves, circles and paths at fixed
// scales, the one-step trail of the object, the exact end point, speed mode
// and the object's immovable flag.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "brindlekit/BkObject.h"
#include "brindlekit/ThrownMessage.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

using testing::thrownBy;

// Time moves here only through manager->update, whose argument is in seconds, so a test picks the
// exact scale by its step sizes. The manager and the object are new for each test.
class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = rt::make<BkTweenManager>();
    object = rt::make<BkObject>();
  }
  void TearDown() override { manager->clear(); }

  // The path builders take the address of the returned vector, so callers keep it in a named local
  // instead of passing a temporary.
  std::vector<rt::Ref<BkPoint>> points(std::initializer_list<std::pair<double, double>> xy) {
    std::vector<rt::Ref<BkPoint>> result;
    for (auto [px, py] : xy) result.push_back(rt::make<BkPoint>(px, py));
    return result;
  }

  rt::Ref<BkTweenManager> manager;
  rt::Ref<BkObject> object;
};

TEST_F(MotionTest, LinearMotionTrailsByOneStepAndLandsExactlyOnTheEnd) {
  auto motion = manager->linearMotion(object, 0, 0, 30, 40, 2);
  manager->update(1);
  EXPECT_EQ(motion->x, 15);
  EXPECT_EQ(motion->y, 20);
  EXPECT_EQ(object->x, 0);  // placed where the motion was after the previous step
  // Scale is now 1. A trailing object would stand at (15, 20), so 30 and 40 show that the last
  // step puts it on the end itself, after which the finished tween leaves the list.
  manager->update(1);
  EXPECT_EQ(object->x, 30);
  EXPECT_EQ(object->y, 40);
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(MotionTest, SpeedModeDerivesTheDurationFromTheLength) {
  // The length is sqrt(30² + 40²) = 50, so a speed of 10 takes 5 seconds. Dividing by 0 or by -10
  // gives no usable time, and the duration becomes 0.
  struct Case { double speed; double duration; };
  // A speed that gives no finite duration arrives at the first step.
  const Case cases[] = {{10, 5}, {0, 0}, {-10, 0}};
  for (const Case& c : cases) {
    // The trailing false makes the number before it a speed instead of a duration.
    auto motion = manager->linearMotion(object, 0, 0, 30, 40, c.speed, false);
    EXPECT_EQ(motion->get_distance(), 50);
    EXPECT_EQ(motion->duration, c.duration) << c.speed;
  }
  // With no length the duration is 0 / 10 = 0. The motions from the loop are still listed and
  // drive the same object in the update below, so x = 5 also shows that the motion added last
  // writes last.
  auto still = manager->linearMotion(object, 5, 5, 5, 5, 10, false);
  EXPECT_EQ(still->get_distance(), 0);
  manager->update(0.1);
  EXPECT_EQ(object->x, 5);
}

TEST_F(MotionTest, CurvesPassTheirDocumentedPoints) {
  auto quad = manager->quadMotion(object, 0, 0, 50, 100, 100, 0, 1);
  EXPECT_NEAR(quad->get_distance(), 147.89, 0.01);
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25: x = 0.5 * 50 + 0.25 * 100 = 50 and y = 0.5 *
  // 100 = 50.
  manager->update(0.5);
  EXPECT_EQ(quad->x, 50);
  EXPECT_EQ(quad->y, 50);
  manager->clear();

  // Control points on the ends: a straight line, at a speed that varies with t.
  auto cubic = manager->cubicMotion(object, 0, 0, 0, 0, 100, 0, 100, 0, 1);
  // With both controls on the ends, x = 100 * (3t² - 2t³), which is 15.625 at t = 0.25, not 25.
  // The motion is read here because the object still trails it.
  manager->update(0.25);
  EXPECT_NEAR(cubic->x, 100 * (3 * 0.0625 - 2 * 0.015625), 1e-9);
  EXPECT_EQ(cubic->y, 0);
  manager->update(0.75);
  EXPECT_EQ(object->x, 100);
}

TEST_F(MotionTest, DegenerateQuadraticCurvesHaveFiniteLengths) {
  struct Case { double cx, cy, ex, ey, length; };
  // In the third case x = 300t - 200t², which peaks at 112.5 for t = 0.75, so the length is 112.5
  // + 12.5 = 125.
  const Case cases[] = {
      {50, 0, 100, 0, 100},    // control halfway: the closed form divides by zero
      {0, 0, 100, 0, 100},     // control on the start
      {150, 0, 100, 0, 125},   // control beyond the end: out to 112.5 and back to 100
      {0, 0, 0, 0, 0},         // a single point
  };
  for (const Case& c : cases) {
    auto quad = manager->quadMotion(object, 0, 0, c.cx, c.cy, c.ex, c.ey, 1);
    const double length = quad->get_distance();
    EXPECT_TRUE(std::isfinite(length)) << c.cx;
    // The relative tolerance allows for an approximated length. The added 1e-9 keeps a margin when
    // the expected length is 0.
    EXPECT_NEAR(length, c.length, c.length * 1e-3 + 1e-9) << c.cx;
  }
}

TEST_F(MotionTest, CircularMotionTurnsOnceFromItsStartAngle) {
  for (bool clockwise : {true, false}) {
    // Angle 90 is the top of the circle, as y grows downwards: (100, 100 - 50). The motion stands
    // there before its first update.
    auto circle = manager->circularMotion(object, 100, 100, 50, 90, clockwise, 4);
    EXPECT_NEAR(circle->x, 100, 1e-9);
    EXPECT_NEAR(circle->y, 50, 1e-9);
    manager->update(1);  // scale 0.25
    EXPECT_NEAR(circle->x, clockwise ? 150 : 50, 1e-9);
    EXPECT_NEAR(circle->y, 100, 1e-9);
    // The turn is complete, so the object is back at the start angle.
    manager->update(3);
    EXPECT_NEAR(object->x, 100, 1e-9);
    EXPECT_NEAR(object->y, 50, 1e-9);
  }
  auto bySpeed = manager->circularMotion(object, 0, 0, 50, 0, true, 100, false);
  // One turn is 2 * pi * 50 long, and at a speed of 100 that takes pi seconds.
  EXPECT_DOUBLE_EQ(bySpeed->duration, std::numbers::pi);
}

TEST_F(MotionTest, LinearPathSharesTimeByLengthInBothDirections) {
  const auto corner = points({{0, 0}, {100, 0}, {100, 100}});
  for (bool backward : {false, true}) {
    TweenOptions options;
    options.type = BkTween::ONESHOT | (backward ? BkTween::BACKWARD : 0);
    auto path = manager->linearPath(object, &corner, 4, true, options);
    EXPECT_EQ(path->distance, 200);
    // _pointD holds the running length at each point, and _pointT the same numbers divided by the
    // total of 200.
    EXPECT_EQ(path->_pointD, (std::vector<double>{0, 100, 200}));
    EXPECT_EQ(path->_pointT, (std::vector<double>{0, 0.5, 1}));
    // Backward runs the scale from 1 down to 0, so 1 of 4 seconds leaves 0.75. That is 150 along
    // the path: the first leg of 100, then 50 down the second.
    manager->update(backward ? 1 : 3);  // scale 0.75 either way
    EXPECT_EQ(path->x, 100) << backward;
    EXPECT_EQ(path->y, 50) << backward;
    EXPECT_EQ(object->x, 100);  // paths place the object at the new point at once
    manager->clear();
  }
}

TEST_F(MotionTest, PingPongPathRestartsItsIndexAtTheRightEnd) {
  const auto line = points({{0, 0}, {10, 0}, {20, 0}});
  TweenOptions options;
  options.type = BkTween::PINGPONG;
  auto path = manager->linearPath(object, &line, 1, true, options);
  std::vector<double> xs;
  // Each step covers a quarter of 20. The fourth lands on the end and the fifth is already at 15,
  // so the turn neither repeats the end point nor skips a segment.
  for (int i = 0; i < 8; ++i) {
    manager->update(0.25);
    xs.push_back(object->x);
  }
  EXPECT_EQ(xs, (std::vector<double>{5, 10, 15, 20, 15, 10, 5, 0}));
}

TEST_F(MotionTest, QuadPathTablesFollowArcLengths) {
  // Five points make two curves that share (100, 0). The second is straight and 100 long, so the
  // first gets 147.89 / 247.89 of the time, about 0.6.
  const auto twoCurves = points({{0, 0}, {50, 100}, {100, 0}, {150, 0}, {200, 0}});
  auto path = manager->quadPath(object, &twoCurves, 1);
  const double first = path->getCurveLength(*twoCurves[0], *twoCurves[1], *twoCurves[2]);
  EXPECT_NEAR(first, 147.89, 0.01);
  ASSERT_EQ(path->_curveT.size(), 3u);
  EXPECT_DOUBLE_EQ(path->_curveT[1], first / (first + 100));
  EXPECT_EQ(path->_curveT[2], 1);
  manager->update(path->_curveT[1] / 2);  // halfway along the first curve's time
  EXPECT_EQ(object->x, 50);
  EXPECT_EQ(object->y, 50);
  manager->clear();

  const auto oneCurve = points({{0, 0}, {50, 100}, {100, 0}});
  auto single = manager->quadPath(object, &oneCurve, 1);
  EXPECT_EQ(single->_curveT, (std::vector<double>{0, 1}));
}

TEST_F(MotionTest, PathsRefuseTooFewPointsAndListNothing) {
  object->immovable = false;
  const auto one = points({{0, 0}});
  // n curves that share their ends need 2n + 1 points, so an even count is refused.
  const auto four = points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  EXPECT_EQ(thrownBy([&] { manager->linearPath(object, &one, 1); }),
            "A LinearPath must have at least 2 points to operate.");
  EXPECT_EQ(thrownBy([&] { manager->quadPath(object, &four, 1); }),
            "A QuadPath must have at least 3 points to operate and number of points must be a odd.");
  EXPECT_EQ(thrownBy([&] { manager->linearPath(object, nullptr, 1); }),
            "A LinearPath must have at least 2 points to operate.");
  EXPECT_TRUE(manager->tweens().empty());
  EXPECT_FALSE(object->immovable);  // the failed set-up gave the flag back

  auto empty = rt::make<LinearPath>();
  EXPECT_EQ(thrownBy([&] { empty->getPoint(); }), "No points have been added to the path yet.");
  empty->addPoint(1, 1)->addPoint(2, 2)->addPoint(3, 3);
  // An index past the end gives the last point, but a negative one gives null, which a caller has
  // to check for.
  EXPECT_EQ(empty->getPoint(5)->x(), 3);
  EXPECT_EQ(empty->getPoint(-1), nullptr);
  empty->destroy();
}

TEST_F(MotionTest, ImmovableFlagIsRestoredOnlyWhenTheMotionEnds) {
  object->immovable = false;
  manager->linearMotion(object, 0, 0, 1, 1, 1);
  EXPECT_TRUE(object->immovable);
  manager->update(1);
  EXPECT_FALSE(object->immovable);

  TweenOptions looping;
  looping.type = BkTween::LOOPING;
  auto loop = manager->linearMotion(object, 0, 0, 1, 1, 1, true, looping);
  // Two whole passes go by and the flag stays set, because a looping motion does not end by
  // itself.
  manager->update(1);
  manager->update(1);
  EXPECT_TRUE(object->immovable);
  EXPECT_TRUE(loop->isTweenOf(object.get(), "y"));
  EXPECT_FALSE(loop->isTweenOf(object.get(), "angle"));
  // Cancelling ends the motion too, so it must also give the flag back.
  manager->cancelTweensOf(object);
  EXPECT_FALSE(object->immovable);
}

}  // namespace
}  // namespace brindlekit
