// The mouse as a target of the distance, angle and aiming helpers: its
// screen position stands where a touch's would, and the rectangle test reads
// its world or its screen position.
#include <gtest/gtest.h>

#include "brindlekit/BkG.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkAngle.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/math/BkVelocity.h"
#include "display/Sprite.h"
#include "tests/brindlekit/core/CoreTestSupport.h"
#include "tests/brindlekit/math/FakeSprite.h"

namespace brindlekit::test {
namespace {

using brindlekit::testing::FakeSprite;
using brindlekit::testing::FakeTouch;

class MouseTargetTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    mouse = BkG::set_mouse(rt::make<BkMouse>(rt::make<display::Sprite>()));
  }
  void placeMouse(int32_t worldX, int32_t worldY, int32_t screenX, int32_t screenY) {
    mouse->x = worldX;
    mouse->y = worldY;
    mouse->screenX = screenX;
    mouse->screenY = screenY;
  }
  rt::Ref<BkMouse> mouse;
};

TEST_F(MouseTargetTest, MouseAnswersAsATouchAtItsScreenPosition) {
  // World (500, 500) must never be used: every helper reads the screen position.
  placeMouse(500, 500, 10, 40);
  const FakeTouch touch{10, 40};
  FakeSprite source(10, 10, 5, 5);  // screen (10, 10), world origin (15, 15)
  EXPECT_EQ(BkMath::distanceToMouse(source), BkMath::distanceToTouch(source, touch));
  EXPECT_EQ(BkMath::distanceToMouse(source), 25);
  struct Row {
    double distance;
    bool includeEqual, within;
  };
  // Straight below the world origin, 25 pixels away.
  placeMouse(500, 500, 15, 40);
  const Row rows[] = {{26, false, true}, {25, false, false}, {25, true, true}, {24.9, true, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(BkMath::isDistanceToMouseWithin(source, row.distance, row.includeEqual), row.within)
        << row.distance << " " << row.includeEqual;
  }

  placeMouse(500, 500, 10, 40);
  BkPoint::get_pool().clear();
  EXPECT_DOUBLE_EQ(BkAngle::angleBetweenMouse(source, true), 90);
  EXPECT_EQ(BkPoint::get_pool().get_length(), 1);  // the screen position went back
  EXPECT_EQ(BkAngle::angleBetweenMouse(static_cast<FakeSprite*>(nullptr), true), 0);
  placeMouse(500, 500, 0, 10);
  EXPECT_DOUBLE_EQ(BkAngle::angleBetweenMouse(&source, true), 180);

  placeMouse(0, 0, 10, 40);
  BkVelocity::moveTowardsMouse(source, 60, 1000);  // 25 pixels in one second
  EXPECT_NEAR(source.velocity->x(), 0, 1e-9);
  EXPECT_DOUBLE_EQ(source.velocity->y(), 25);
  BkVelocity::moveTowardsMouse(source);
  EXPECT_DOUBLE_EQ(source.velocity->y(), 60);
  BkVelocity::accelerateTowardsMouse(source, 4, 8);
  EXPECT_EQ(source.velocity->y(), 0);
  EXPECT_DOUBLE_EQ(source.acceleration->y(), 4);
  EXPECT_DOUBLE_EQ(source.maxVelocity->y(), 8);
  BkPoint::get_pool().clear();
}

TEST_F(MouseTargetTest, MouseInRectReadsWorldOrScreenPosition) {
  placeMouse(100, 50, 10, 5);
  rt::Ref<BkRect> aroundWorld = BkRect::get(100, 50, 20, 20);
  rt::Ref<BkRect> aroundScreen = BkRect::get(0, 0, 10, 5);  // edges count as inside
  EXPECT_TRUE(BkMath::mouseInBkRect(true, aroundWorld.get()));
  EXPECT_FALSE(BkMath::mouseInBkRect(false, aroundWorld.get()));
  EXPECT_TRUE(BkMath::mouseInBkRect(false, aroundScreen.get()));
  EXPECT_FALSE(BkMath::mouseInBkRect(true, aroundScreen.get()));
  EXPECT_TRUE(BkMath::mouseInBkRect(false, nullptr));
  aroundWorld->put();
  aroundScreen->put();
}

TEST_F(MouseTargetTest, WithoutAMouseThePositionIsTheOrigin) {
  BkG::mouse = nullptr;
  FakeSprite source(3, 4);
  EXPECT_EQ(BkMath::distanceToMouse(source), 5);
  rt::Ref<BkRect> corner = BkRect::get(0, 0, 1, 1);
  EXPECT_TRUE(BkMath::mouseInBkRect(true, corner.get()));
  corner->put();
}

}  // namespace
}  // namespace brindlekit::test
