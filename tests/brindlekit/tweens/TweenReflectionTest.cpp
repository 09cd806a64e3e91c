// Tweens, eases, timers and saves reached by name, as scripts reach them:
// static entry points with an options record of function values.
#include <gtest/gtest.h>

#include <vector>

#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/tweens/BkTweenReflection.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ClassCompleteness.h"

namespace brindlekit {
namespace {

// Wraps the class itself, not an instance, so Reflect calls on the result reach static functions
// and constants.
rt::Dynamic classNamed(const char* name) {
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(name);
  EXPECT_NE(info, nullptr) << name;
  return rt::Dynamic(info);
}

// The static entry points take no manager argument and add their tweens to BkTween::globalManager.
// The fixture therefore installs a manager of its own for each test.
class TweenReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BkTweenReflection::registerClasses();
    BkTweenReflection::registerClasses();  // a second call is harmless
    manager = rt::make<BkTweenManager>();
    BkTween::globalManager = manager.get();
  }
  void TearDown() override {
    manager->clear();
    // The global is set from a plain pointer and owns nothing, so it is reset before the fixture's
    // reference lets the manager go.
    BkTween::globalManager = nullptr;
  }
  rt::Ref<BkTweenManager> manager;
};

TEST_F(TweenReflectionTest, EaseCurvesAndConstantsByName) {
  const rt::Dynamic ease = classNamed("brindlekit.tweens.BkEase");
  const rt::Dynamic half[] = {rt::Dynamic(0.5)};
  // quadOut(0.5) = 1 - 0.5² = 0.75, where quadIn would give 0.25.
  EXPECT_EQ(rt::Reflect::callMethod(ease, "quadOut", half).toFloat(), 0.75);
  EXPECT_EQ(rt::Reflect::getProperty(ease, "ELASTIC_PERIOD").toFloat(), 0.4);
}

TEST_F(TweenReflectionTest, ScriptTweenWithOptionsRecordOfFunctionValues) {
  const rt::Dynamic tweenClass = classNamed("brindlekit.tweens.BkTween");
  auto target = rt::make<rt::AnonObject>();
  target->set("alpha", 1.0);
  auto values = rt::make<rt::AnonObject>();
  values->set("alpha", 0.0);
  auto options = rt::make<rt::AnonObject>();
  std::vector<double> completedAt;
  // The callback receives the tween as its first argument. Recording the scale, not just a count,
  // shows both that it ran once and that the tween was at its end by then.
  options->set("onComplete", rt::Dynamic(rt::Function::closure([&](rt::Args a) {
    completedAt.push_back(rt::Reflect::getProperty(a[0], "scale").toFloat());
    return rt::Dynamic();
  })));
  // The ease is handed over as a function value read from the class, the way a script would pass
  // it.
  options->set("ease", rt::Reflect::getProperty(classNamed("brindlekit.tweens.BkEase"), "quadIn"));
  options->set("type", rt::Reflect::getProperty(tweenClass, "PERSIST"));
  // The order is target, end values, duration in seconds, options.
  const rt::Dynamic args[] = {rt::Dynamic(target), rt::Dynamic(values), rt::Dynamic(2.0), rt::Dynamic(options)};
  rt::Dynamic tween = rt::Reflect::callMethod(tweenClass, "tween", args);
  manager->update(1);
  EXPECT_EQ(target->get("alpha").toFloat(), 0.75);  // 1 - quadIn(0.5)
  manager->update(1);
  EXPECT_EQ(completedAt, (std::vector<double>{1}));
  // A persistent tween that has finished is inactive although the manager still holds it.
  EXPECT_EQ(rt::Reflect::getProperty(tween, "active"), rt::Dynamic(false));
  EXPECT_EQ(manager->tweens().size(), 1u);  // PERSIST stays listed
}

TEST_F(TweenReflectionTest, ChainMotionsManagerTimerAndSaveMembers) {
  using namespace brindlekit::testing;
  using D = rt::Dynamic;
  // Each motion exists twice, as a static function on BkTween and as a method on the manager, so
  // one list of names fills both sets of rows.
  const auto motions = std::vector<const char*>{"linearMotion", "quadMotion", "cubicMotion", "circularMotion",
                                                "linearPath", "quadPath"};
  std::vector<MemberRow> tweenStatics = staticMethods({"resolveTweenOptions"});
  std::vector<MemberRow> managerMotions;
  for (const char* name : motions) {
    tweenStatics.push_back(staticMethod(name));
    managerMotions.push_back(method(name));
  }
  // An entry holds the class name, a function giving constructor arguments or null, and the
  // members that must be found by name. The reads rows also state the expected value.
  checkClasses({
      {"brindlekit.tweens.BkTween", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("_chainedTweens", D(rt::make<rt::DynamicArray>())), reads("_nextTweenInChain", D())} +
           methods({"addChainedTween", "setVarsOnEnd", "processTweenChain", "doNextTween", "setChain", "isTweenOf",
                    "set_startDelay", "set_loopDelay", "set_type", "set_active", "get_percent", "set_percent"}) +
           tweenStatics},
      {"brindlekit.tweens.misc.VarTween", nullptr, {readable("_object"), readable("_properties"), readable("_propertyInfos")}},
      {"brindlekit.tweens.BkTweenManager", nullptr,
       std::vector<MemberRow>{readable("_tweens"), method("forEachTweensOf")} + managerMotions},
      {"brindlekit.util.BkTimer", [] { return std::vector<D>{}; }, {method("onLoopFinished")}},
      {"brindlekit.util.BkSave", [] { return std::vector<D>{}; },
       {reads("_sharedObject", D()), readable("_onComplete"), method("onDone")}},
  });
}

// A motion made by name runs on the global manager; a tween chained to
// itself is refused (it would run forever); the start values of a variable
// tween read by name are copies.
TEST_F(TweenReflectionTest, MotionsChainsAndStartValuesByName) {
  const rt::Dynamic tweenClass = classNamed("brindlekit.tweens.BkTween");
  auto object = rt::make<BkObject>(0, 0, 10, 10);
  // Six arguments are enough: object, start (0, 0), end (100, 0) and a duration of 1. The rest
  // fall back to their defaults.
  const rt::Dynamic line[] = {rt::Dynamic(object), rt::Dynamic(0), rt::Dynamic(0), rt::Dynamic(100), rt::Dynamic(0),
                              rt::Dynamic(1.0)};
  const rt::Dynamic motion = rt::Reflect::callMethod(tweenClass, "linearMotion", line);
  ASSERT_TRUE(motion.isInstance());
  manager->update(0.5);
  // The motion itself is now at 75, while the object stands at 50, where the first step had taken
  // the motion.
  manager->update(0.25);  // a motion places its object where the step before took it
  EXPECT_NEAR(object->x, 50, 1e-6);
  // The motion is passed as its own successor.
  const rt::Dynamic self[] = {motion};
  EXPECT_THROW(rt::Reflect::callMethod(motion, "addChainedTween", self), rt::Error);

  auto target = rt::make<rt::AnonObject>();
  target->set("alpha", 1.0);
  auto values = rt::make<rt::AnonObject>();
  values->set("alpha", 0.0);
  const rt::Dynamic args[] = {rt::Dynamic(target), rt::Dynamic(values), rt::Dynamic(2.0)};
  const rt::Dynamic fade = rt::Reflect::callMethod(tweenClass, "tween", args);
  // Start values are taken in the first step, so one has to run before they can be read.
  manager->update(0.1);
  const rt::Dynamic infos = rt::Reflect::getProperty(fade, "_propertyInfos");
  // Asserted, not expected, because the next lines index the first item.
  ASSERT_EQ(infos.asArray()->items.size(), 1u);
  EXPECT_EQ(rt::Reflect::getProperty(infos.asArray()->items[0], "field").toString(), "alpha");
  // After 0.1 of 2 seconds alpha itself is down to 0.95, so 1.0 must come from the stored start
  // and not from the target's present value.
  EXPECT_EQ(rt::Reflect::getProperty(infos.asArray()->items[0], "startValue").toFloat(), 1.0);
}

TEST_F(TweenReflectionTest, TimerPropertiesByName) {
  auto timerManager = rt::make<BkTimerManager>();
  // The timer is given its own manager, so only the timerManager updates below move it, not the
  // fixture's tween manager.
  auto timer = rt::make<BkTimer>(timerManager.get());
  const rt::Dynamic start[] = {rt::Dynamic(4.0)};
  rt::Reflect::callMethod(rt::Dynamic(timer), "start", start);
  timerManager->update(1);
  // 1 of 4 seconds has passed. With no loop count given the timer runs once, and that one loop is
  // still ahead.
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(timer), "progress").toFloat(), 0.25);
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(timer), "loopsLeft").toInt(), 1);
  timerManager->clear();
}

}  // namespace
}  // namespace brindlekit
