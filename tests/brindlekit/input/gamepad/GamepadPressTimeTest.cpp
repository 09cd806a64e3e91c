// A pad button's press keeps the time the platform saw its value change
// (the sample after the events were taken off the queue), through the
// gamepad's button and the actions bound to it, on one pad or on all.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "host/GameInput.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using I = BkGamepadInputID;
using namespace BkInputStates;

constexpr int32_t kRawA = 6;  // a game controller's first button

class GamepadPressTimeTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BkGamepadManager::_gameInput = input;
    manager = rt::make<BkGamepadManager>();
    BkG::gamepads = manager;
  }
  void TearDown() override {
    BkG::gamepads = nullptr;
    manager->destroy();
    manager = nullptr;
    BkGamepadManager::_gameInput = host::GameInput::shared();
    CoreTest::TearDown();
  }
  rt::Ref<host::GameInputDevice> plug() {
    auto device = rt::make<host::GameInputDevice>("Xbox 360 Controller", 21);
    input->addDevice(device);
    return device;
  }

  rt::Ref<host::GameInput> input = rt::make<host::GameInput>();
  rt::Ref<BkGamepadManager> manager;
};

TEST_F(GamepadPressTimeTest, APressKeepsTheTimeItsValueChanged) {
  auto first = plug();
  auto second = plug();
  BkActionDigital onAll("all"), onFirst("first");
  onAll.addGamepad(I::A, JUST_PRESSED, BkInputDeviceID::ALL);
  onFirst.addGamepad(I::A, JUST_PRESSED, 0);
  manager->update();
  EXPECT_FALSE(onAll.check());

  second->setValue(kRawA, 1, 410.5);
  first->setValue(kRawA, 1, 402.25);
  second->setValue(kRawA, 1, 430);  // sampled again, unchanged: still the first change's time
  manager->update();
  ASSERT_TRUE(manager->getByID(0) && manager->getByID(1));
  EXPECT_DOUBLE_EQ(manager->getByID(0)->pressTimeOf(I::A), 402.25);
  EXPECT_DOUBLE_EQ(manager->getByID(1)->pressTimeOf(I::A), 410.5);
  EXPECT_TRUE(std::isnan(manager->getByID(1)->pressTimeOf(I::ANY)));
  ASSERT_TRUE(onAll.check());
  EXPECT_DOUBLE_EQ(onAll.triggerTimeMs, 402.25) << "the earliest of the pads holding it";
  ASSERT_TRUE(onFirst.check());
  EXPECT_DOUBLE_EQ(onFirst.triggerTimeMs, 402.25);

  first->setValue(kRawA, 0, 500);
  second->setValue(kRawA, 0, 500);
  manager->update();
  EXPECT_FALSE(onFirst.check());
  first->setValue(kRawA, 1, 612.75);
  manager->update();
  ASSERT_TRUE(onFirst.check());
  EXPECT_DOUBLE_EQ(onFirst.triggerTimeMs, 612.75) << "a new press has its own time";
}

// A tap shorter than a frame: down and up between two reads of the pad.
TEST_F(GamepadPressTimeTest, ATapBetweenTwoReadsIsPressedAtItsTimeAndReleasedAfter) {
  auto pad = plug();
  BkActionDigital tapped("tapped"), released("released");
  tapped.addGamepad(I::A, JUST_PRESSED, 0);
  released.addGamepad(I::A, JUST_RELEASED, 0);
  manager->update();
  for (double at : {305.5, 707.25}) {
    pad->setValue(kRawA, 1, at);
    pad->setValue(kRawA, 0, at + 4);
    manager->update();
    ASSERT_TRUE(tapped.check()) << at;
    EXPECT_DOUBLE_EQ(tapped.triggerTimeMs, at);
    EXPECT_FALSE(released.check()) << at;
    manager->update();
    EXPECT_FALSE(tapped.check()) << at;
    EXPECT_TRUE(released.check()) << "let go in the step after the one that shows it";
    manager->update();
    EXPECT_FALSE(tapped.check() || released.check()) << "counted once";
  }
}

}  // namespace
}  // namespace brindlekit::test
