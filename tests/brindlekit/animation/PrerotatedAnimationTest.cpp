/*
 * Checks how an angle becomes a frame index when a sprite's frames are pictures of it already
 * turned by equal steps. The first two tests set angles on the animation directly, one watching
 * the index reach the controller and the other passing no controller at all. The last test goes
 * the other way: the controller reads the angle from the fake sprite on each update and shows the
 * matching frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakeAnimationTarget.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkPrerotatedAnimation.h"
#include "runtime/Error.h"

using brindlekit::BkAnimationController;
using brindlekit::BkPrerotatedAnimation;

TEST(PrerotatedAnimation, PicksTheNearestBakedRotation) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("r", 8));
  auto controller = rt::make<BkAnimationController>(&sprite);
  auto animation = rt::make<BkPrerotatedAnimation>(controller.get(), 45.0);
  EXPECT_EQ(animation->rotations, 8);
  EXPECT_EQ(*animation->name, "prerotated_animation");
  struct Case {
    double angle;
    int32_t index;
  };
  // With 45 degrees per frame the angle is wrapped to one turn and rounded: 23 / 45 is 0.51 and
  // gives 1, while 22 / 45 is 0.49 and gives 0. 350 rounds up to 8, which wraps to 0, and -45
  // counts as 315, which gives 7.
  const Case cases[] = {{23, 1}, {22, 0}, {350, 0}, {-45, 7}, {405.5, 1}, {-721, 0}, {180, 4},
                        // fmod of an infinite angle is NaN, which converts to the smallest integer
                        {INFINITY, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(animation->set_angle(c.angle), c.angle);
    EXPECT_EQ(animation->curIndex, c.index) << c.angle;
    EXPECT_EQ(controller->get_frameIndex(), c.index) << c.angle;
  }
}

TEST(PrerotatedAnimation, BadAnglesAndBakedAnglesAreErrors) {
  auto animation = rt::make<BkPrerotatedAnimation>(nullptr, 45.0);
  animation->set_angle(90);
  // The inner catch checks the message and rethrows, because EXPECT_THROW can check only the type.
  EXPECT_THROW(
      {
        try {
          animation->set_angle(NAN);
        } catch (const rt::Error& e) {
          EXPECT_EQ(e.message(), "angle must not be NaN");
          throw;
        }
      },
      rt::Error);
  // The rejected angle must leave the earlier one in place.
  EXPECT_EQ(animation->get_angle(), 90);
  // Both baked angles yield zero rotations, so construction succeeds and the error comes only when
  // an angle is set.
  for (double baked : {800.0, 0.0}) {
    auto none = rt::make<BkPrerotatedAnimation>(nullptr, baked);
    EXPECT_EQ(none->rotations, 0);
    try {
      none->set_angle(10);
      ADD_FAILURE() << baked;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "Mod by 0 Error.");
    }
  }
}

TEST(PrerotatedAnimation, ControllerFollowsTheSpriteAngleWhileNoAnimationPlays) {
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("r", 4));
  sprite.bakedRotationAngle = 90;
  sprite.angle = 180;
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("idle", std::vector<int32_t>{0});
  controller->createPrerotated();
  // Creating the prerotated animation drops the named ones added before it.
  EXPECT_EQ(controller->getByName("idle"), nullptr);
  EXPECT_EQ(controller->get_frameIndex(), 2);
  sprite.angle = 270;
  // No time passes here, so the new index, 270 / 90 = 3, comes from the sprite's angle alone.
  controller->update(0);
  EXPECT_EQ(sprite.shownIndex, 3);

  auto copy = rt::make<BkAnimationController>(&sprite);
  copy->copyFrom(controller.get());
  ASSERT_NE(copy->prerotated(), nullptr);
  EXPECT_EQ(copy->prerotated()->curIndex, 3);
}
