// Animations addressed by name, as tweens and scripts do: property writes run the
// setters, plain fields store directly, operations run by name.
#include <gtest/gtest.h>

#include "FakeAnimationTarget.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/animation/BkAnimationReflection.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"

using brindlekit::BkAnimation;
using brindlekit::BkAnimationController;

TEST(AnimationReflection, PropertiesRunSettersAndOperationsRunByName) {
  brindlekit::BkAnimationReflection::registerClasses();
  brindlekit::BkAnimationReflection::registerClasses();
  FakeAnimationTarget sprite(FakeAnimationTarget::numbered("f", 8));
  auto controller = rt::make<BkAnimationController>(&sprite);
  controller->add("walk", std::vector<int32_t>{2, 3, 4, 5});
  rt::Dynamic target(controller);

  rt::Reflect::callMethod(target, "play", {{rt::Dynamic(std::string("walk")), rt::Dynamic(true)}});
  EXPECT_EQ(*controller->get_name(), "walk");
  EXPECT_EQ(rt::Reflect::callMethod(target, "get_name", {}).toString(), "walk");

  rt::Dynamic walk = rt::Reflect::callMethod(target, "get_curAnim", {});
  rt::Reflect::setProperty(walk, "curFrame", 2);
  EXPECT_EQ(sprite.shownIndex, 4);  // the setter showed frames[2]
  EXPECT_EQ(rt::Reflect::getProperty(walk, "numFrames").toFloat(), 4);
  rt::Reflect::setProperty(walk, "frameRate", 10.0);
  EXPECT_DOUBLE_EQ(controller->get_curAnim()->delay, 0.1);
  rt::Reflect::setField(walk, "looped", false);
  EXPECT_FALSE(controller->get_curAnim()->looped);

  rt::Reflect::setProperty(target, "frameIndex", 9);
  EXPECT_EQ(controller->get_frameIndex(), 1);
  rt::Reflect::setProperty(target, "paused", true);
  EXPECT_TRUE(controller->get_curAnim()->paused);
  rt::Reflect::callMethod(target, "play", {{rt::Dynamic()}});
  EXPECT_EQ(controller->get_curAnim(), nullptr);
  EXPECT_TRUE(rt::fromDynamic<bool>(rt::Reflect::getProperty(target, "finished")));
}
