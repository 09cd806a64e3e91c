// The plug-in and input front ends: order of service, one member per class
// name, and the timers-before-tweens rule within a step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "brindlekit/BkG.h"
#include "brindlekit/system/frontEnds/PluginFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkTimer.h"
#include "brindlekit/util/BkTimerManager.h"

namespace brindlekit {
// A namespace of its own: the fakes below have external linkage (the
// class-name rule looks at namespaces) and must not meet other tests' fakes.
namespace front_ends_test {

std::vector<std::string> g_calls;

namespace first {
struct Recorder : BkBasic {
  explicit Recorder(std::string tag = "first") : tag(std::move(tag)) {}
  void update(double) override { g_calls.push_back(tag + " update"); }
  void draw() override { g_calls.push_back(tag + " draw"); }
  std::string tag;
};
struct SpecialRecorder : Recorder {
  SpecialRecorder() : Recorder("special") {}
};
}  // namespace first
namespace second {
struct Recorder : first::Recorder {
  Recorder() : first::Recorder("second") {}
};
}  // namespace second

struct FakeKeyboard : IBkInputManager {
  explicit FakeKeyboard(std::string tag = "keys") : tag(std::move(tag)) {}
  void destroy() override { g_calls.push_back(tag + " destroy"); }
  void reset() override { g_calls.push_back(tag + " reset"); }
  void update() override { g_calls.push_back(tag + " update"); }
  void onFocus() override { g_calls.push_back(tag + " focus"); }
  void onFocusLost() override { g_calls.push_back(tag + " focusLost"); }
  std::string tag;
};
struct FakeMouse : FakeKeyboard {
  explicit FakeMouse(std::string tag = "mouse") : FakeKeyboard(std::move(tag)) {}
};
struct FakeTouch : FakeKeyboard {
  FakeTouch() : FakeKeyboard("touch") {}
};

namespace {

class FrontEndsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
};

TEST_F(FrontEndsTest, PluginFrontEndCreatesTheTimerManagerBeforeTheTweenManager) {
  auto plugins = rt::make<PluginFrontEnd>();
  ASSERT_EQ(plugins->list.size(), 2u);
  EXPECT_EQ(plugins->list[0].get(), BkTimer::globalManager);
  EXPECT_EQ(plugins->list[1].get(), BkTween::globalManager);
  EXPECT_TRUE(plugins->get<BkTweenManager>() == BkTween::globalManager);

  // The timer fires in the step in which the tween also moves; it sees the
  // tween's value from before that step because timers run first.
  auto value = std::make_shared<std::vector<double>>();
  auto tween = BkTween::globalManager->num(0, 1, 1);
  auto timer = rt::make<BkTimer>();
  timer->start(0.5, [value, tween](BkTimer*) { value->push_back(tween->value); });
  plugins->update(0.25);
  plugins->update(0.25);
  ASSERT_EQ(value->size(), 1u);
  EXPECT_EQ((*value)[0], 0.25);
  EXPECT_EQ(tween->value, 0.5);

  plugins = nullptr;
  EXPECT_EQ(BkTimer::globalManager, nullptr);
  EXPECT_EQ(BkTween::globalManager, nullptr);
}

TEST_F(FrontEndsTest, StateSwitchEmptiesBothManagersUntilTheyAreDestroyed) {
  BkG::signals = rt::make<SignalFrontEnd>();
  auto plugins = rt::make<PluginFrontEnd>();
  TweenOptions persist;
  persist.type = BkTween::PERSIST;
  auto tween = BkTween::num(0, 1, 1, persist);
  auto timer = rt::make<BkTimer>();
  timer->start(1);
  BkG::signals->preStateSwitch->dispatch();
  EXPECT_TRUE(BkTween::globalManager->tweens().empty());
  EXPECT_TRUE(BkTimer::globalManager->timers().empty());
  EXPECT_EQ(tween->manager, nullptr);  // tweens are destroyed
  EXPECT_TRUE(timer->active);          // timers are only dropped
  EXPECT_TRUE(timer->_inManager);

  auto survivor = BkTween::num(0, 1, 1);
  BkTween::globalManager->destroy();  // no longer listening
  BkG::signals->preStateSwitch->dispatch();
  EXPECT_EQ(BkTween::globalManager->tweens().size(), 1u);
  BkTween::globalManager->clear();
  plugins = nullptr;  // the managers go, and must leave nothing behind in the signal
  BkG::signals->preStateSwitch->dispatch();
  BkG::signals->destroy();
  BkG::signals = nullptr;
}

TEST_F(FrontEndsTest, PluginsAreServedInOrderByTheirFlagsAndOncePerClassName) {
  auto plugins = rt::make<PluginFrontEnd>();
  auto recorder = plugins->add(rt::make<first::Recorder>());
  auto sameName = rt::make<second::Recorder>();
  EXPECT_EQ(plugins->add(sameName), sameName);  // handed back, but not listed
  auto special = plugins->add(rt::make<first::SpecialRecorder>());
  EXPECT_EQ(plugins->list.size(), 4u);

  special->active = false;  // drawn but not updated
  plugins->update(0.1);
  plugins->draw();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first update", "first draw", "special draw"}));

  g_calls.clear();
  recorder->exists = false;  // neither
  plugins->update(0.1);
  plugins->draw();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"special draw"}));

  EXPECT_TRUE(plugins->removeType<first::Recorder>());  // the subclass goes too
  EXPECT_EQ(plugins->list.size(), 2u);
  EXPECT_FALSE(plugins->removeType<first::Recorder>());
  EXPECT_FALSE(plugins->get<first::Recorder>());
  EXPECT_EQ(plugins->remove(recorder), recorder);  // unlisted: nothing changes
  EXPECT_EQ(plugins->list.size(), 2u);
}

TEST_F(FrontEndsTest, InputManagersAreServedInOrderOncePerClassName) {
  auto inputs = rt::make<InputFrontEnd>();
  auto keys = inputs->add(rt::make<FakeKeyboard>());
  auto secondKeys = rt::make<FakeKeyboard>("other keys");
  EXPECT_EQ(inputs->add(secondKeys), secondKeys);
  auto mouse = inputs->add(rt::make<FakeMouse>());
  inputs->add(rt::make<FakeTouch>());
  inputs->update();
  inputs->onFocusLost();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"keys update", "mouse update", "touch update",
                                               "keys focusLost", "mouse focusLost", "touch focusLost"}));
}

TEST_F(FrontEndsTest, ReplaceKeepsThePositionAndStateSwitchResetsOnlyWhenAsked) {
  auto inputs = rt::make<InputFrontEnd>();
  inputs->add(rt::make<FakeKeyboard>());
  auto mouse = inputs->add(rt::make<FakeMouse>());
  inputs->add(rt::make<FakeTouch>());
  auto newMouse = rt::make<FakeMouse>("new mouse");
  EXPECT_EQ(inputs->replace(mouse, newMouse), newMouse);
  EXPECT_EQ(inputs->replace(mouse, newMouse), nullptr);  // old one no longer listed
  inputs->onStateSwitch();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"keys reset", "new mouse reset", "touch reset"}));
  g_calls.clear();
  inputs->resetOnStateSwitch = false;
  inputs->onStateSwitch();
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace
}  // namespace front_ends_test
}  // namespace brindlekit
