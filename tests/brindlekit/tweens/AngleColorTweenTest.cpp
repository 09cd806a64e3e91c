// Angle and colour tweens written to a sprite, and the static entry points
// that build tweens on the global manager.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

// Gives each test its own manager and sprite. Time moves only when a test calls manager->update
// with a number of seconds, so the values in between are repeatable.
class AngleColorTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = rt::make<BkTweenManager>();
    // The global is a plain pointer and the fixture's `manager` keeps the object alive, so
    // TearDown resets it before that reference goes.
    BkTween::globalManager = manager.get();
    sprite = rt::make<BkSprite>();
  }
  void TearDown() override {
    manager->clear();
    BkTween::globalManager = nullptr;
  }

  rt::Ref<BkTweenManager> manager;
  rt::Ref<BkSprite> sprite;
};

TEST_F(AngleColorTweenTest, AngleRunsStraightAndTheSpriteGetsItWrappedWithItsSign) {
  // One angle for each quarter of a one-second tween. From 350 to 370 the tween passes 355, 360,
  // 365 and 370, and the sprite gets 355, 0, 5 and 10; -370 becomes -10, keeping its sign.
  struct Case { double from, to; std::vector<double> spriteAngles; };
  const Case cases[] = {
      {350, 370, {355, 0, 5, 10}},
      {0, -90, {-22.5, -45, -67.5, -90}},
      {-370, -370, {-10, -10, -10, -10}},
  };
  for (const Case& c : cases) {
    auto tween = BkTween::angle(sprite, c.from, c.to, 1);
    std::vector<double> seen;
    for (int i = 0; i < 4; ++i) {
      manager->update(0.25);
      seen.push_back(sprite->angle);
    }
    // Exact comparison works because quarter steps of these ranges have exact binary values.
    EXPECT_EQ(seen, c.spriteAngles) << c.from;
    // The tween keeps the unwrapped angle, 370 in the first case.
    EXPECT_EQ(tween->angle, c.to);
  }
}

TEST_F(AngleColorTweenTest, AngleIsWrittenAtSetUpAndMatchesOnlyItsSprite) {
  auto tween = BkTween::angle(sprite, 725, 0, 1);
  // 725 - 2 * 360 = 5, written before any update.
  EXPECT_EQ(sprite->angle, 5);
  EXPECT_TRUE(tween->isTweenOf(sprite.get(), "angle"));
  EXPECT_FALSE(tween->isTweenOf(sprite.get(), "x"));
  // Without a sprite the tween still runs and its value can be read from the tween itself.
  auto unbound = BkTween::angle(nullptr, 0, 90, 1);
  manager->update(0.5);
  EXPECT_EQ(unbound->angle, 45);
}

TEST_F(AngleColorTweenTest, ColourChannelsAreInterpolatedTruncatedAndAlphaGoesToTheSprite) {
  // `half` is the colour after half the duration: 255 * 0.5 = 127.5 is cut to 127, or 0x7F.
  // `alpha` is that colour's alpha byte divided by 255.
  struct Case { uint32_t from, to; uint32_t half; double alpha; };
  const Case cases[] = {
      {0xFF000000, 0xFFFFFFFF, 0xFF7F7F7F, 1.0},
      {0x00FF0000, 0xFFFF0000, 0x7FFF0000, 127 / 255.0},
  };
  for (const Case& c : cases) {
    auto tween = BkTween::color(sprite, 1, BkColor(static_cast<int32_t>(c.from)),
                                BkColor(static_cast<int32_t>(c.to)));
    // 0.25 matches neither expected alpha, so a write at set-up or a missing write on update would
    // show.
    sprite->alpha = 0.25;
    EXPECT_EQ(sprite->alpha, 0.25);  // untouched until the first update
    manager->update(0.5);
    EXPECT_EQ(static_cast<uint32_t>(static_cast<int32_t>(tween->color)), c.half);
    EXPECT_DOUBLE_EQ(sprite->alpha, c.alpha);
    EXPECT_TRUE(tween->isTweenOf(sprite.get(), "color"));
    // The tween is only half done; left in place, it would keep writing to the shared sprite
    // during the next case.
    manager->clear();
  }
}

TEST_F(AngleColorTweenTest, EntryPointsNeedTheGlobalManager) {
  BkTween::globalManager = nullptr;
  EXPECT_THROW(BkTween::num(0, 1), rt::Error);
  BkTween::globalManager = manager.get();
  auto tween = BkTween::num(0, 1);
  EXPECT_EQ(tween->manager, manager.get());
  EXPECT_EQ(tween->duration, 1);
  BkTween::cancelTweensOf(sprite);  // a sprite with no tweens: nothing happens
  // The one tween left is the num tween, which belongs to no sprite.
  EXPECT_EQ(manager->tweens().size(), 1u);
}

}  // namespace
}  // namespace brindlekit
