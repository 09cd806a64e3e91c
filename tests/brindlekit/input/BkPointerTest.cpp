// Pointer positions under zoomed, scrolled and offset cameras, overlap tests
// against sprites and nested groups, and the swipe's derived values.
#include <gtest/gtest.h>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroup.h"
#include "brindlekit/input/BkPointer.h"
#include "brindlekit/input/BkSwipe.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

// Gives each test a 1280 by 720 camera at zoom 1 and makes it the global camera, which the pointer
// uses when a call names no other. The base fixture is set up before the camera is made and torn
// down after the camera is destroyed.
class BkPointerTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    camera = rt::make<BkCamera>(0, 0, 1280, 720, 1.0);
    BkG::camera = camera;
  }
  void TearDown() override {
    camera->destroy();
    camera = nullptr;
    CoreTest::TearDown();
  }
  rt::Ref<BkCamera> camera;
  BkPointer pointer;
};

// The camera's place is taken off first, the zoom then works around the view's centre, and the
// scroll is added to get the world position. At zoom 2 the global point 0 becomes ((2 - 1) * 640 +
// 0) / 2 = 320 on screen, and a scroll of 10 makes it 330 in the world.
TEST_F(BkPointerTest, PositionsFollowTheCameraZoomScrollAndPlacement) {
  struct Row {
    const char* what;
    double cameraX, cameraY, zoom, scrollX, scrollY, globalX, globalY;
    int32_t screenX, screenY, worldX, worldY;
  };
  const Row rows[] = {
      {"plain camera", 0, 0, 1, 0, 0, 100, 50, 100, 50, 100, 50},
      {"zoom 2 keeps the centre: the corner shows a quarter in", 0, 0, 2, 0, 0, 0, 0, 320, 180, 320, 180},
      {"zoom 2 and scrolled", 0, 0, 2, 10, 20, 0, 0, 320, 180, 330, 200},
      {"zoomed out", 0, 0, 0.5, 0, 0, 640, 360, 640, 360, 640, 360},
      {"camera placed on the screen", 100, 40, 1, 0, 0, 150, 60, 50, 20, 50, 20},
      {"left of and above the camera: negative", 100, 40, 1, 5, 5, 50, 30, -50, -10, -45, -5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    camera->x = row.cameraX;
    camera->y = row.cameraY;
    camera->zoom = row.zoom;
    camera->scroll->set(row.scrollX, row.scrollY);
    // Comes after the camera settings, because the screen and world positions are worked out in
    // this call.
    pointer.setGlobalScreenPositionUnsafe(row.globalX, row.globalY);
    EXPECT_EQ(pointer.screenX, row.screenX);
    EXPECT_EQ(pointer.screenY, row.screenY);
    EXPECT_EQ(pointer.x, row.worldX);
    EXPECT_EQ(pointer.y, row.worldY);
  }
}

TEST_F(BkPointerTest, TruncatesTowardZeroAndQueriesUseTheCameraOfTheCall) {
  // Rounding down would give -1 and -2 here; cutting off the fraction gives 0 and -1.
  pointer.setGlobalScreenPositionUnsafe(-0.5, -1.5);
  EXPECT_EQ(pointer._globalScreenX, 0);
  EXPECT_EQ(pointer._globalScreenY, -1);
  pointer.setGlobalScreenPositionUnsafe(3.9, 7.99);
  EXPECT_EQ(pointer.x, 3);
  EXPECT_EQ(pointer.y, 7);

  // Derived positions stay as of the last update; queries see the camera now.
  camera->scroll->set(100, 0);
  EXPECT_EQ(pointer.x, 3);
  // The stored x is still 3, while the query adds the new scroll of 100 and returns 103 without
  // changing the stored value.
  auto world = pointer.getWorldPosition();
  EXPECT_DOUBLE_EQ(world->x(), 103);
  world->put();

  // Another camera, given a point of the caller's: written and returned.
  auto other = rt::make<BkCamera>(10, 0, 200, 100, 2.0);
  auto mine = BkPoint::get();
  auto screen = pointer.getScreenPosition(other.get(), mine);
  EXPECT_EQ(screen.get(), mine.get());
  // The centre term uses the difference between zoom and initial zoom, so this makes it (2 - 1)
  // times half the size. With half of 200 by 100 the results are (100 - 7) / 2 = 46.5 and (50 + 7)
  // / 2 = 28.5.
  other->initialZoom = 1;
  pointer.getScreenPosition(other.get(), mine);
  EXPECT_DOUBLE_EQ(screen->x(), ((2.0 - 1.0) * 100 + (3 - 10)) / 2.0);
  EXPECT_DOUBLE_EQ(screen->y(), ((2.0 - 1.0) * 50 + 7) / 2.0);

  // The view form drops the centre term and adds the view offset.
  other->viewOffsetX = 5;
  other->viewOffsetY = 7;
  // Here the results are -3.5 + 5 = 1.5 and 3.5 + 7 = 10.5.
  pointer.getPositionInCameraView(other.get(), mine);
  EXPECT_DOUBLE_EQ(mine->x(), (3 - 10) / 2.0 + 5);
  EXPECT_DOUBLE_EQ(mine->y(), 7 / 2.0 + 7);
  // screen and mine are the same point, so it is given back once, and neither may be read
  // afterwards.
  mine->put();
  other->destroy();
}

// The box covers x from 10 up to but not including 40 and y from 20 up to but not including 60, so
// (39, 59) is the last point inside while x 40 and y 60 are outside.
TEST_F(BkPointerTest, OverlapsUsesTheHalfOpenScreenRectangle) {
  auto box = rt::make<BkObject>(10, 20, 30, 40);
  struct Row {
    double x, y;
    bool over;
  };
  const Row rows[] = {{10, 20, true}, {39, 59, true}, {40, 30, false}, {20, 60, false}, {9, 30, false}};
  for (const Row& row : rows) {
    pointer.setGlobalScreenPositionUnsafe(row.x, row.y);
    EXPECT_EQ(pointer.overlaps(box.get()), row.over) << row.x << "," << row.y;
  }
  // Scrolling moves the world under the pointer.
  camera->scroll->set(100, 0);
  // With the scroll of 100 the pointer's world x is 115, past the first box, which ends at 40, and
  // inside the second, which starts at 110. The position is set again after scrolling so that its
  // stored values fit too.
  pointer.setGlobalScreenPositionUnsafe(15, 25);
  EXPECT_FALSE(pointer.overlaps(box.get()));
  auto farBox = rt::make<BkObject>(110, 20, 30, 40);
  EXPECT_TRUE(pointer.overlaps(farBox.get()));
  farBox->scrollFactor->set(0, 0);  // fixed on screen: the world position is compared with its screen place
  EXPECT_FALSE(pointer.overlaps(farBox.get()));
}

TEST_F(BkPointerTest, OverlapsSearchesExistingMembersOfNestedGroups) {
  auto outer = rt::make<BkTypedGroup<BkBasic>>();
  pointer.setGlobalScreenPositionUnsafe(5, 5);
  EXPECT_FALSE(pointer.overlaps(outer.get()));

  auto far = rt::make<BkObject>(100, 100, 10, 10);
  auto under = rt::make<BkObject>(0, 0, 10, 10);
  outer->add(far);
  outer->add(under);
  // The pointer at (5, 5) can hit only this object, as the other starts at 100, so a true answer
  // would mean that a member that does not exist was tested.
  under->exists = false;
  EXPECT_FALSE(pointer.overlaps(outer.get()));

  under->exists = true;
  auto inner = rt::make<BkTypedGroup<BkBasic>>();
  // Taken out of the outer group first, so that it can be found only by going down into the inner
  // one.
  outer->remove(under);
  inner->add(under);
  outer->add(inner);
  EXPECT_TRUE(pointer.overlaps(outer.get()));

  // A bare BkBasic is neither a group nor an object with a rectangle, so it cannot be hit; null
  // gives false as well.
  auto bare = rt::make<BkBasic>();
  EXPECT_FALSE(pointer.overlaps(bare.get()));
  EXPECT_FALSE(pointer.overlaps(nullptr));
  outer->destroy();
  inner->destroy();
}

TEST_F(BkPointerTest, TextForm) {
  pointer.setGlobalScreenPositionUnsafe(120, 45);
  EXPECT_EQ(pointer.toString(), "(x: 120 | y: 45)");
}

// Angles are measured from straight up and grow clockwise, with y pointing down: (0, -10) is 0,
// right is 90, down is 180 and left is -90 degrees.
TEST(BkSwipeTest, DistanceAngleAndDuration) {
  struct Row {
    double endX, endY, distance, angle;
  };
  const Row rows[] = {{3, 4, 5, 0}, {0, -10, 10, 0}, {10, 0, 10, 90}, {0, 10, 10, 180}, {-10, 0, 10, -90}};
  for (const Row& row : rows) {
    BkSwipe swipe(-1, rt::make<BkPoint>(0, 0), rt::make<BkPoint>(row.endX, row.endY), 0);
    EXPECT_DOUBLE_EQ(swipe.get_distance(), row.distance);
    // The angle 0 in that row is a filler, not an expected result.
    if (row.endX == 3) continue;  // (3, 4) is off the axes; only its length is checked
    EXPECT_NEAR(swipe.get_angle(), row.angle, 1e-9) << row.endX << "," << row.endY;
  }
  BkSwipe timed(7, rt::make<BkPoint>(), rt::make<BkPoint>(), 1000);
  // The start is tick 1000, so 250 ticks have passed, and a duration of 0.25 means a tick counts
  // as a millisecond and the result is in seconds.
  timed._endTimeInTicks = 1250;
  EXPECT_DOUBLE_EQ(timed.get_duration(), 0.25);
  // Start and end are the same point, so there is no direction to measure and the angle has to be
  // 0.
  BkSwipe still(7, rt::make<BkPoint>(2, 2), rt::make<BkPoint>(2, 2), 0);
  EXPECT_EQ(still.get_angle(), 0);
}

}  // namespace
}  // namespace brindlekit::test
