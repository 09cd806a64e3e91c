/*
 * Reaches sprites by name, as scripts and tweens do, and checks that this has the same effects as
 * direct calls. Each test wraps a sprite in a dynamic value that refers to the same object, acts
 * through reflection and then reads the sprite's own fields. The class has to be registered first,
 * which the fixture does before each test. One test goes further and checks the cached sine and
 * cosine after direct, reflected, tweened and simulated turns.
 */
#include "brindlekit/BkSprite.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit::testing {
namespace {

class BkSpriteReflectionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    BkSprite::registerClass();
  }
};

TEST_F(BkSpriteReflectionTest, WritesByNameRunTheSetters) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  rt::Reflect::setProperty(target, "alpha", 1.5);
  EXPECT_EQ(sprite->alpha, 1);  // limited by the setter
  rt::Reflect::setProperty(target, "alpha", 0.5);
  EXPECT_TRUE(sprite->useColorTransform);
  // Pure red has no green part, so the green multiplier must come out as 0.
  rt::Reflect::setProperty(target, "color", 0xFF0000);
  EXPECT_EQ(sprite->colorTransform.greenMultiplier, 0);
  // Cleared first, so only the setter of flipX can have set it again.
  sprite->dirty = false;
  rt::Reflect::setProperty(target, "flipX", true);
  EXPECT_TRUE(sprite->dirty);
  rt::Reflect::setProperty(target, "x", 12.0);  // inherited from the object
  EXPECT_EQ(sprite->x, 12);
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, MethodsAndFieldsByName) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  const std::vector<rt::Dynamic> size{rt::Dynamic(100), rt::Dynamic(50)};
  rt::Reflect::callMethod(target, "makeGraphic", size);
  EXPECT_EQ(rt::Reflect::getProperty(target, "frameWidth"), rt::Dynamic(100));
  const std::vector<rt::Dynamic> wide{rt::Dynamic(200)};
  // Only the width is given, so the height follows in proportion: 200 over 100 doubles the 50 to
  // 100. updateHitbox then takes over the scaled size.
  rt::Reflect::callMethod(target, "setGraphicSize", wide);
  rt::Reflect::callMethod(target, "updateHitbox", rt::Args());
  EXPECT_EQ(sprite->width, 200);
  EXPECT_EQ(sprite->height, 100);
  // The graphic keeps its 100 by 50 pixels and its key; only the scale has changed.
  EXPECT_EQ(sprite->graphic->key, BkGraphicKey("100x50:-1"));
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, BlendByNameOrIndexNullForNone) {
  auto sprite = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  rt::Reflect::setProperty(target, "blend", rt::Dynamic("multiply"));
  EXPECT_EQ(sprite->blend, display::BlendMode::Multiply);
  EXPECT_EQ(rt::Reflect::getProperty(target, "blend"), rt::Dynamic("multiply"));
  rt::Reflect::setProperty(target, "blend", rt::Dynamic(14));
  EXPECT_EQ(sprite->blend, display::BlendMode::Subtract);
  // Reading gives the name even when the mode was set by its index.
  EXPECT_EQ(rt::Reflect::getProperty(target, "blend"), rt::Dynamic("subtract"));
  // Anything else is refused and leaves the mode as it was.
  for (const rt::Dynamic& bad : {rt::Dynamic("Multiply"), rt::Dynamic("brighten"), rt::Dynamic(15), rt::Dynamic(-1)}) {
    EXPECT_THROW(rt::Reflect::setProperty(target, "blend", bad), rt::Error) << bad.toString();
    EXPECT_EQ(sprite->blend, display::BlendMode::Subtract);
  }
  rt::Reflect::setProperty(target, "blend", rt::Dynamic());
  EXPECT_EQ(sprite->blend, std::nullopt);
  EXPECT_TRUE(rt::Reflect::getProperty(target, "blend").isNull());
  sprite->destroy();
}

// The drawn rotation uses the cached sine and cosine: whichever way the angle
// changed, they must be exactly those of the angle now, also after many other
// angles were turned to in between.
TEST_F(BkSpriteReflectionTest, CachedSineAndCosineFollowEveryWayTheAngleChanges) {
  auto sprite = rt::make<BkSprite>();
  auto other = rt::make<BkSprite>();
  const rt::Dynamic target(sprite);
  auto tweens = rt::make<BkTweenManager>();
  // Compares with the angle the sprite really has, not the one asked for, so a way of turning may
  // round or limit it. Equality is exact, so the radians have to be worked out in the same order
  // of operations as in the engine.
  auto expectCurrent = [&](const std::string& how) {
    sprite->updateTrig();
    const double radians = 3.141592653589793 / 180 * sprite->angle;
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    ASSERT_EQ(sprite->_sinAngle, sine) << how << " to " << sprite->angle;
    ASSERT_EQ(sprite->_cosAngle, cosine) << how << " to " << sprite->angle;
  };
  struct Way {
    const char* name;
    std::function<void(double)> turnTo;
  };
  const std::vector<Way> ways = {
      {"setter", [&](double degrees) { sprite->set_angle(degrees); }},
      {"by name", [&](double degrees) { rt::Reflect::setProperty(target, "angle", degrees); }},
      {"tween",
       [&](double degrees) {
         auto values = rt::make<rt::AnonObject>();
         values->set("angle", rt::Dynamic(degrees));
         tweens->tween(target, rt::Dynamic(values), 1);
         // One update as long as the tween takes it to its end value at once.
         tweens->update(1);
       }},
      {"angular velocity",
       [&](double degrees) {
         // Twice the difference over half a second covers it all: from 30 to -725.5 the spin is
         // -1511 a second, which turns by -755.5.
         sprite->angularVelocity = (degrees - sprite->angle) * 2;
         sprite->update(0.5);
         sprite->angularVelocity = 0;
       }},
  };
  for (const Way& way : ways) {
    // The zeros of either sign are equal under ==, and the last 30 returns to an angle used before
    // the others.
    for (double degrees : {30.0, -0.0, 0.0, -0.0, 1e9 + 0.25, -725.5, 30.0}) {
      way.turnTo(degrees);
      expectCurrent(way.name);
    }
  }
  // Far more angles than are kept, forwards and back, another sprite turning
  // to the neighbouring angles in between.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 3000; ++k) {
      // Runs from 0 to 749.75 degrees in the first pass and back down in the second, so the angles
      // met last come first on the way back.
      const int step = pass == 0 ? k : 2999 - k;
      sprite->set_angle(step * 0.25);
      expectCurrent("setter");
      other->set_angle(step * 0.25 + 0.125);
      other->updateTrig();
    }
  }
  // Cleared while the sprite is still alive, so no tween is left holding a destroyed target.
  tweens->clear();
  other->destroy();
  sprite->destroy();
}

TEST_F(BkSpriteReflectionTest, CreatedByName) {
  const rt::ClassInfo* info = rt::Type::resolveClass("brindlekit.BkSprite");
  // Stops the test here, so a null class is not handed to createInstance.
  ASSERT_NE(info, nullptr);
  // Passed on as the constructor's arguments, x and then y.
  const std::vector<rt::Dynamic> position{rt::Dynamic(3.0), rt::Dynamic(4.0)};
  rt::Dynamic created = rt::Type::createInstance(info, position);
  auto sprite = rt::dynamicCast<BkSprite>(created.asInstance());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->x, 3);
  EXPECT_EQ(sprite->y, 4);
  sprite->destroy();
}

}  // namespace
}  // namespace brindlekit::testing
