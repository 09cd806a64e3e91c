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

namespace brindlekit {
namespace {

rt::Dynamic classNamed(const char* name) {
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(name);
  EXPECT_NE(info, nullptr) << name;
  return rt::Dynamic(info);
}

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
    BkTween::globalManager = nullptr;
  }
  rt::Ref<BkTweenManager> manager;
};

TEST_F(TweenReflectionTest, EaseCurvesAndConstantsByName) {
  const rt::Dynamic ease = classNamed("brindlekit.tweens.BkEase");
  const rt::Dynamic half[] = {rt::Dynamic(0.5)};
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
  options->set("onComplete", rt::Dynamic(rt::Function::closure([&](rt::Args a) {
    completedAt.push_back(rt::Reflect::getProperty(a[0], "scale").toFloat());
    return rt::Dynamic();
  })));
  options->set("ease", rt::Reflect::getProperty(classNamed("brindlekit.tweens.BkEase"), "quadIn"));
  options->set("type", rt::Reflect::getProperty(tweenClass, "PERSIST"));
  const rt::Dynamic args[] = {rt::Dynamic(target), rt::Dynamic(values), rt::Dynamic(2.0), rt::Dynamic(options)};
  rt::Dynamic tween = rt::Reflect::callMethod(tweenClass, "tween", args);
  manager->update(1);
  EXPECT_EQ(target->get("alpha").toFloat(), 0.75);  // 1 - quadIn(0.5)
  manager->update(1);
  EXPECT_EQ(completedAt, (std::vector<double>{1}));
  EXPECT_EQ(rt::Reflect::getProperty(tween, "active"), rt::Dynamic(false));
  EXPECT_EQ(manager->tweens().size(), 1u);  // PERSIST stays listed
}

TEST_F(TweenReflectionTest, TimerPropertiesByName) {
  auto timerManager = rt::make<BkTimerManager>();
  auto timer = rt::make<BkTimer>(timerManager.get());
  const rt::Dynamic start[] = {rt::Dynamic(4.0)};
  rt::Reflect::callMethod(rt::Dynamic(timer), "start", start);
  timerManager->update(1);
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(timer), "progress").toFloat(), 0.25);
  EXPECT_EQ(rt::Reflect::getProperty(rt::Dynamic(timer), "loopsLeft").toInt(), 1);
  timerManager->clear();
}

}  // namespace
}  // namespace brindlekit
