// Tweening fields of objects by name: setters run, dotted paths resolve once,
// start values come from the first step after the delay, and bad input is
// reported with its documented message.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "brindlekit/ThrownMessage.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace brindlekit {
namespace {

using testing::thrownBy;

struct TweenPoint : rt::Object {
  double x = 0;
  double y = 0;
};

// One field per case the tween has to handle: a property with a setter, a nested object, plain
// numbers, a NaN, a string and an integer.
struct TweenSprite : rt::Object {
  double x = 0;
  // Counts writes that go through set_x. Tests that assign x directly do not raise it, so the
  // count belongs to the tween alone.
  int setXCalls = 0;
  double set_x(double value) {
    ++setXCalls;
    return x = value;
  }
  rt::Ref<TweenPoint> scale = rt::make<TweenPoint>();
  double alpha = 1;
  // Its type is numeric but its value cannot serve as a start, which a check of the type alone
  // would let through.
  double notANumber = std::numeric_limits<double>::quiet_NaN();
  std::string label = "label";
  int32_t count = 3;
};

// Tweens find fields by these registered names. Only x is registered with a setter; the other
// fields are written directly.
void registerTestClasses() {
  rt::ClassBuilder<TweenPoint>("test.tweens.TweenPoint").field<&TweenPoint::x>("x").field<&TweenPoint::y>("y");
  rt::ClassBuilder<TweenSprite>("test.tweens.TweenSprite")
      .property<&TweenSprite::x, &TweenSprite::set_x>("x")
      .field<&TweenSprite::scale>("scale")
      .field<&TweenSprite::alpha>("alpha")
      .field<&TweenSprite::notANumber>("notANumber")
      .field<&TweenSprite::label>("label")
      .field<&TweenSprite::count>("count");
}

// A dotted name such as "scale.x" is stored as one plain key. Splitting it into a path is left to
// the tween.
rt::Dynamic values(std::initializer_list<std::pair<const char*, rt::Dynamic>> fields) {
  auto object = rt::make<rt::AnonObject>();
  for (const auto& [name, value] : fields) object->set(name, value);
  return rt::Dynamic(object);
}

class VarTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerTestClasses();
    manager = rt::make<BkTweenManager>();
    sprite = rt::make<TweenSprite>();
  }
  void TearDown() override { manager->clear(); }

  rt::Ref<BkTweenManager> manager;
  rt::Ref<TweenSprite> sprite;
};

TEST_F(VarTweenTest, WritesThroughSettersFromStartValuesTakenAtTheFirstStep) {
  sprite->x = 20;
  auto tween = manager->tween(sprite, values({{"x", 100}, {"alpha", 0}}), 1);
  sprite->x = 40;  // start values are read at the first step, not at creation
  manager->update(0.5);
  // Halfway from 40 to 100 is 70; a start taken at creation would give 20 + 80 * 0.5 = 60.
  EXPECT_EQ(sprite->x, 70);
  EXPECT_EQ(sprite->alpha, 0.5);
  manager->update(0.5);
  EXPECT_EQ(sprite->x, 100);
  EXPECT_EQ(sprite->alpha, 0);
  // One setter call for each of the two steps; the end value is not written a second time.
  EXPECT_EQ(sprite->setXCalls, 2);
  EXPECT_TRUE(manager->tweens().empty());
}

TEST_F(VarTweenTest, NothingIsReadOrWrittenUntilTheDelayHasRunOutAtTheStartOfAStep) {
  TweenOptions options;
  options.startDelay = 1;
  auto tween = manager->tween(sprite, values({{"x", 10}}), 1, options);
  manager->update(0.6);
  manager->update(0.6);  // only 0.6 s had passed when this step began
  EXPECT_EQ(sprite->setXCalls, 0);
  // NaN marks a start value that has not been read yet.
  EXPECT_TRUE(std::isnan(tween->_propertyInfos[0].startValue));
  sprite->x = 4;
  // This step begins at 1.2 s, past the delay, and ends at 1.8 s. The tween is then 0.8 s in,
  // which gives 4 + 6 * 0.8 = 8.8.
  manager->update(0.6);
  EXPECT_EQ(tween->_propertyInfos[0].startValue, 4);
  EXPECT_DOUBLE_EQ(sprite->x, 4 + 6 * 0.8);
}

TEST_F(VarTweenTest, DottedPathTargetsTheNestedObjectResolvedAtSetUp) {
  auto tween = manager->tween(sprite, values({{"scale.x", 2}}), 1);
  ASSERT_EQ(tween->_propertyInfos.size(), 1u);
  EXPECT_EQ(tween->_propertyInfos[0].field, "x");
  // The tween belongs to the object at the end of the path, so asking about the sprite itself
  // finds nothing.
  EXPECT_TRUE(tween->isTweenOf(sprite->scale.get(), "x"));
  EXPECT_FALSE(tween->isTweenOf(sprite.get()));
  // Keeps the first scale object alive and within reach after the sprite has let go of it.
  auto original = sprite->scale;
  sprite->scale = rt::make<TweenPoint>();  // later changes to the path are not followed
  manager->update(0.5);
  EXPECT_EQ(original->x, 1);
  EXPECT_EQ(sprite->scale->x, 0);
}

TEST_F(VarTweenTest, BadInputThrowsItsDocumentedMessage) {
  // atSetUp tells when the error comes. The objects along a dotted path are resolved when the
  // tween is made, but the last field is first looked up and checked for a number in the first
  // step.
  struct Case { rt::Dynamic properties; bool atSetUp; std::string message; };
  const Case cases[] = {
      {rt::Dynamic(5), true,
       "Unsupported properties container - use an object containing key/value pairs."},
      {values({{"foo.x", 1}}), true, "The object does not have the property \"foo\" in \"foo.x\""},
      {values({{"alpha.x", 1}}), true, "The object does not have the property \"alpha\" in \"alpha.x\""},
      {values({{"missing", 1}}), false, "The object does not have the property \"missing\""},
      {values({{"notANumber", 1}}), false, "The property \"notANumber\" is not numeric."},
      {values({{"label", 1}}), false, "The property \"label\" is not numeric."},
  };
  for (const Case& c : cases) {
    const size_t listed = manager->tweens().size();
    std::string message;
    if (c.atSetUp) {
      message = thrownBy([&] { manager->tween(sprite, c.properties, 1); });
      EXPECT_EQ(manager->tweens().size(), listed) << "a failed set-up adds nothing";
    } else {
      manager->tween(sprite, c.properties, 1);
      message = thrownBy([&] { manager->update(0.1); });
      // The tween that threw may still be listed, and would throw again in a later case.
      manager->clear();
    }
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(VarTweenTest, EmptyValuesWriteNothingAndIntegerFieldsTakeTheTruncatedValue) {
  // An empty record is accepted and gives a tween with no fields to write.
  auto empty = manager->tween(sprite, values({}), 1);
  EXPECT_TRUE(empty->_propertyInfos.empty());
  auto counting = manager->tween(sprite, values({{"count", 10}}), 1);
  manager->update(0.5);
  EXPECT_EQ(sprite->count, 6);  // 3 + 7 * 0.5 = 6.5, stored in an integer
}

TEST_F(VarTweenTest, AnonymousObjectsAreTweenedThroughTheirFields) {
  // The same helper makes the target here. An anonymous object needs no registered class, since
  // its fields are found by name.
  auto target = values({{"volume", 0}});
  manager->tween(target, values({{"volume", 1}}), 1);
  manager->update(0.25);
  EXPECT_EQ(target.asObject()->get("volume").toFloat(), 0.25);
}

TEST_F(VarTweenTest, CancelTweensOfSelectsByObjectAndFieldPath) {
  BkTween::globalManager = manager.get();
  auto xTween = manager->tween(sprite, values({{"x", 1}}), 1);
  auto scaleTween = manager->tween(sprite, values({{"scale.x", 2}}), 1);
  // A number tween has no target object, so no object or path can select it.
  auto number = manager->num(0, 1, 1);
  const std::vector<std::string> numberPath = {"alpha.x"};
  manager->cancelTweensOf(sprite, &numberPath);  // alpha is a number: no target
  EXPECT_EQ(manager->tweens().size(), 3u);
  const std::vector<std::string> scalePath = {"scale.x"};
  manager->cancelTweensOf(sprite, &scalePath);
  // A cancelled tween has lost its manager, which is how the test tells the removed one from those
  // still running.
  EXPECT_EQ(scaleTween->manager, nullptr);
  EXPECT_NE(xTween->manager, nullptr);
  manager->cancelTweensOf(sprite);
  EXPECT_EQ(xTween->manager, nullptr);
  EXPECT_EQ(manager->tweens().size(), 1u);  // the number tween is never matched
  EXPECT_EQ(thrownBy([&] { manager->cancelTweensOf(rt::Dynamic()); }),
            "Cannot cancel tween variables of an object that is null.");
  BkTween::globalManager = nullptr;
}

TEST_F(VarTweenTest, CompleteTweensOfJumpsToTheEndAndFinishesNextUpdate) {
  int completions = 0;
  TweenOptions options;
  options.onComplete = [&](BkTween*) { ++completions; };
  manager->tween(sprite, values({{"x", 50}}), 10, options);
  // The end value is written at once without any time passing, but the callback waits for the next
  // update, where even a short step is enough.
  manager->completeTweensOf(sprite);
  EXPECT_EQ(sprite->x, 50);
  EXPECT_EQ(completions, 0);
  manager->update(0.1);
  EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace brindlekit
