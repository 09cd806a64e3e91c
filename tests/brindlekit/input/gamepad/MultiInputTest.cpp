// The UI cursor's multi-inputs: a key or pad button with combos (one must be
// held) and forbiddens (none may be held), a stick half-axis read as a
// button, the stick names, and when two definitions count as the same.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/BkMultiGamepadAnalogStick.h"
#include "brindlekit/addons/ui/BkMultiKey.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "host/GameInput.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using I = BkGamepadInputID;
constexpr int32_t kA = 65, kShift = 16, kControl = 17;

// Each test gets its own input source, manager and pad. Tests set raw states first and then run
// update(), so each update is one step for the just-pressed and just-released queries.
class MultiInputTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    BkG::keys = BkG::inputs->add(rt::make<BkKeyboard>());
    // _gameInput is static, so it is replaced before the manager is made and put back in TearDown;
    // otherwise later tests would go on with this fixture's input.
    BkGamepadManager::_gameInput = input;
    manager = rt::make<BkGamepadManager>();
    device = rt::make<host::GameInputDevice>("Xbox 360 Controller", 21);
    input->addDevice(device);
    pad = rt::Ref<BkGamepad>(manager->getByID(0));
  }
  void TearDown() override {
    manager->destroy();
    BkGamepadManager::_gameInput = host::GameInput::shared();
    CoreTest::TearDown();
  }
  // Makes one keyboard step in which exactly the listed keys are down. The others of the three are
  // released, so keys({}) lets go of everything these tests press.
  void keys(std::initializer_list<int32_t> down) {
    for (int32_t key : {kA, kShift, kControl}) {
      const bool held = std::find(down.begin(), down.end(), key) != down.end();
      BkG::keys->updateKeyStates(key, held);
    }
    BkG::keys->update();
  }

  rt::Ref<host::GameInput> input = rt::make<host::GameInput>();
  rt::Ref<BkGamepadManager> manager;
  rt::Ref<host::GameInputDevice> device;
  rt::Ref<BkGamepad> pad;
};

TEST_F(MultiInputTest, CombosAndForbiddensOnTheKeyboard) {
  struct Case {
    const char* what;
    BkMultiKey key;
    std::initializer_list<int32_t> held;
    bool pressed;
  };
  // For combos an empty list differs from none at all: std::nullopt sets no condition, while an
  // empty list has no key that could be held and so fails.
  const Case cases[] = {
      {"A with Shift", BkMultiKey(kA, std::vector<int32_t>{kShift}), {kA, kShift}, true},
      {"A without Shift", BkMultiKey(kA, std::vector<int32_t>{kShift}), {kA}, false},
      {"either modifier", BkMultiKey(kA, std::vector<int32_t>{kShift, kControl}), {kA, kControl}, true},
      {"empty combos never pass", BkMultiKey(kA, std::vector<int32_t>{}), {kA, kShift}, false},
      {"forbidden held", BkMultiKey(kA, std::nullopt, std::vector<int32_t>{kShift}), {kA, kShift}, false},
      {"empty forbiddens", BkMultiKey(kA, std::nullopt, std::vector<int32_t>{}), {kA}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting each row with all keys up makes the next step a fresh press. A key still held from
    // the row before would be pressed but not just pressed.
    keys({});
    keys(c.held);
    EXPECT_EQ(c.key.pressed(), c.pressed);
    EXPECT_EQ(c.key.justPressed(), c.pressed);
  }
  BkMultiKey forbidShift(kA, std::vector<int32_t>{kControl}, std::vector<int32_t>{kShift});
  keys({kA, kShift});
  keys({kShift});
  EXPECT_FALSE(forbidShift.justReleased()) << "Shift still held";
  // Control, the only combo, is never down in these steps, yet letting go of A counts once Shift
  // is up.
  keys({kA});
  keys({});
  EXPECT_TRUE(forbidShift.justReleased()) << "combos are not asked on release";
}

TEST_F(MultiInputTest, PadButtonsAndAStickHalfAxis) {
  BkMultiGamepad none(pad, I::NONE);
  BkMultiGamepad any(pad, I::ANY);
  BkMultiGamepad aWithB(pad, I::A, std::vector<int32_t>{I::B});
  EXPECT_TRUE(none.pressed());
  EXPECT_FALSE(any.pressed());
  device->setValue(6, 1);  // A
  manager->update();
  EXPECT_FALSE(none.pressed());
  EXPECT_TRUE(any.pressed());
  EXPECT_FALSE(aWithB.pressed());
  device->setValue(7, 1);  // B
  manager->update();
  EXPECT_TRUE(aWithB.pressed());

  BkMultiGamepadAnalogStick left(pad, BkMultiGamepadAnalogStick::getStickInput("Left_Analog_Stick_X_Minus"));
  struct Step {
    double x;
    bool pressed, justPressed, justReleased;
  };
  // The half-axis counts as pressed at -0.2 but no longer at -0.15. Its release is not reported
  // there, nor at 0.5 on the other side, but in the step that brings the axis to 0.
  const Step steps[] = {{-0.2, true, true, false}, {-0.2, true, false, false}, {-0.15, false, false, false},
                        {0.5, false, false, false}, {0, false, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.x);
    device->setValue(0, s.x);
    manager->update();
    EXPECT_EQ(left.pressed(), s.pressed);
    EXPECT_EQ(left.justPressed(), s.justPressed);
    EXPECT_EQ(left.justReleased(), s.justReleased);
  }
  left.destroy();
  EXPECT_FALSE(left.pressed());
  EXPECT_FALSE(BkMultiGamepadAnalogStick::getStickInput("left_stick_x_minus"));
}

// a.equals(&b) asks whether b has the combos that a lists: {Shift} is found in {Shift, Control},
// but not the other way round, so the order of the operands matters.
TEST_F(MultiInputTest, EqualityIsOneWayContainment) {
  BkMultiKey a(kA, std::vector<int32_t>{kShift});
  BkMultiKey ab(kA, std::vector<int32_t>{kShift, kControl});
  EXPECT_TRUE(a.equals(&ab));
  EXPECT_FALSE(ab.equals(&a));
  // Same number and same combos as a, so only the class can make them differ.
  BkMultiGamepad onPad(pad, kA, std::vector<int32_t>{kShift});
  EXPECT_FALSE(a.equals(&onPad)) << "another class";
  EXPECT_FALSE(a.equals(nullptr));
  BkMultiKey noCombos(kA);
  EXPECT_FALSE(a.equals(&noCombos));
}

}  // namespace
}  // namespace brindlekit::test
