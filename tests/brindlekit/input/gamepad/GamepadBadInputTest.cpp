// Gamepads over devices the test makes itself (no SDL): devices with no
// controls or hundreds, values that are not numbers or far out of range, a
// device removed while its own gamepad reads it, and a pad removed while a
// bound button is held. Also the two dead-zone modes on exact values, which
// a virtual pad's whole-number axes cannot give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "host/GameInput.h"
#include "tests/brindlekit/core/CoreTestSupport.h"

namespace brindlekit::test {
namespace {

using I = BkGamepadInputID;

// A device that takes itself off the platform's list when its control
// `removeAt` is read, as an unplug arriving in the middle of a read would.
class VanishingDevice : public host::GameInputDevice {
 public:
  // The device keeps a plain pointer to the input and does not own it, so the input must outlive
  // it; the fixture's `input` does. `removeAt` has to be one of the 21 control indexes, 0 to 20,
  // to stand for a real control.
  VanishingDevice(host::GameInput* input, int32_t removeAt)
      : host::GameInputDevice("Xbox 360 Controller", 21), input_(input), removeAt_(removeAt) {}
  // The removal runs first and the base read after it, so the caller still gets its control back
  // but carries on with a device that is already off the list. Removing may drop the list's
  // reference, so a test must hold its own for `this` to survive the call.
  host::GameInputControl* getControlAt(int32_t index) override {
    if (index == removeAt_ && input_) input_->removeDevice(this);
    return host::GameInputDevice::getControlAt(index);
  }

 private:
  host::GameInput* input_;
  int32_t removeAt_;
};

class GamepadBadInputTest : public CoreTest {
 protected:
  // The static input is swapped before the manager is made, so that the manager starts on the
  // test's private device list and not on the shared one.
  void SetUp() override {
    CoreTest::SetUp();
    BkGamepadManager::_gameInput = input;
    manager = rt::make<BkGamepadManager>();
  }
  // The manager is destroyed while `_gameInput` still names the list it was made with. Being
  // static, the pointer outlives the fixture, so the shared input is put back for the tests that
  // follow.
  void TearDown() override {
    manager->destroy();
    manager = nullptr;
    BkGamepadManager::_gameInput = host::GameInput::shared();
    CoreTest::TearDown();
  }
  // Plugging in takes effect at once: tests call `getByID` right after this with no update
  // between. Slots follow the order of plugging, the first device getting 0.
  rt::Ref<host::GameInputDevice> plug(const std::string& name, int32_t controls) {
    auto device = rt::make<host::GameInputDevice>(name, controls);
    input->addDevice(device);
    return device;
  }

  rt::Ref<host::GameInput> input = rt::make<host::GameInput>();
  rt::Ref<BkGamepadManager> manager;
};

TEST_F(GamepadBadInputTest, DevicesWithoutControlsOrWithHundredsRead) {
  auto empty = plug("", 0);
  auto huge = plug("Xbox 360 Controller", 400);
  // With 400 controls the last index is 399. Control 6 is A under the model this device name
  // selects.
  huge->setValue(399, 1);
  huge->setValue(6, 1);
  for (int i = 0; i < 2; ++i) manager->update();
  BkGamepad* none = manager->getByID(0);
  BkGamepad* many = manager->getByID(1);
  ASSERT_TRUE(none && many);
  EXPECT_EQ(none->get_model(), BkGamepadModel::UNKNOWN);
  EXPECT_FALSE(none->pressed->get_ANY());
  EXPECT_TRUE(none->pressed->get_NONE());
  // Asked of a gamepad, NONE means that nothing is in the given state, so it is true for a pad
  // with no controls at all.
  EXPECT_TRUE(none->checkStatus(I::NONE, BkInputStates::PRESSED));
  EXPECT_EQ(none->getAxis(I::LEFT_TRIGGER), 0);
  EXPECT_EQ(none->getXAxis(I::LEFT_ANALOG_STICK), 0);
  EXPECT_TRUE(many->pressed->get_A());
  EXPECT_TRUE(many->pressed->checkRaw(399));
  // One past the last index and a negative one both answer "not pressed" rather than reaching
  // outside the button list.
  EXPECT_FALSE(many->pressed->checkRaw(400));
  EXPECT_FALSE(many->pressed->checkRaw(-7));
  // Pad 0 is connected too but has nothing down, so it is passed over: active here means showing
  // input, not merely being plugged in.
  EXPECT_EQ(manager->getFirstActiveGamepadID(), 1);
}

TEST_F(GamepadBadInputTest, ValuesThatAreNotNumbersOrOutOfRangeNeverPressOrLeak) {
  auto device = plug("Xbox 360 Controller", 21);
  BkGamepad* pad = manager->getByID(0);
  struct Case {
    const char* name;
    double value;
    // Whether raw control 4, the trigger, counts as down, and below it the trigger's analog value
    // once the dead zone is applied. The size of the value decides, not its sign: minus infinity
    // presses, while 1e-300 lies inside the dead zone and reads 0.
    bool pressed;
    double read;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"not a number", nan, false, 0},
      {"far past full", 7.5, true, 7.5},
      {"minus infinity", -inf, true, -inf},
      {"tiny", 1e-300, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    device->setValue(0, c.value);  // left stick x
    device->setValue(4, c.value);  // left trigger
    manager->update();
    manager->update();
    EXPECT_EQ(pad->pressed->checkRaw(4), c.pressed);
    const double trigger = pad->analog->value->get_LEFT_TRIGGER();
    // NaN is unequal even to itself, so an expected NaN needs its own test; infinities compare
    // equal in the ordinary way.
    EXPECT_TRUE(trigger == c.read || (std::isnan(trigger) && std::isnan(c.read))) << trigger;
    EXPECT_FALSE(std::isnan(pad->analog->value->get_LEFT_STICK_X()));
    // The circular mode works on x and y as a pair, a different calculation that has to keep NaN
    // out as well.
    pad->deadZoneMode = BkGamepadDeadZoneMode::CIRCULAR;
    EXPECT_FALSE(std::isnan(pad->analog->value->get_LEFT_STICK_X()));
    pad->deadZoneMode = BkGamepadDeadZoneMode::INDEPENDENT_AXES;
    // Back to rest, so that a press from one row is not still held in the next: "tiny" must read
    // released right after "minus infinity" was down.
    device->setValue(0, 0);
    device->setValue(4, 0);
    manager->update();
  }
}

TEST_F(GamepadBadInputTest, ADeviceRemovedDuringItsOwnUpdateEndsItsGamepadSafely) {
  int disconnected = 0;
  manager->deviceDisconnected->add(listener([&](rt::Args) { ++disconnected; }));
  // Control 10 must not be read while the pad is being set up, or the pad would be gone before the
  // update under test; the assertion below checks that it is still there.
  auto device = rt::make<VanishingDevice>(input.get(), 10);
  device->setValue(6, 1);
  input->addDevice(device);
  // This reference keeps the gamepad object alive after the manager frees its slot, so its fields
  // can still be read below.
  rt::Ref<BkGamepad> pad(manager->getByID(0));
  ASSERT_TRUE(pad);
  manager->update();
  EXPECT_EQ(disconnected, 1);
  EXPECT_FALSE(pad->connected);
  EXPECT_TRUE(pad->buttons.empty());
  EXPECT_EQ(manager->getByID(0), nullptr);
  EXPECT_FALSE(pad->pressed->get_A()) << "a destroyed gamepad reads released";
  manager->update();
}

TEST_F(GamepadBadInputTest, AHeldButtonIsLetGoWhenItsPadIsUnplugged) {
  // Without a game every read of an action evaluates its inputs afresh.
  BkG::gamepads = manager;
  auto device = plug("Xbox 360 Controller", 21);
  auto held = rt::make<BkActionDigital>("held");
  // The last argument is the gamepad's ID. The binding finds the pad through `BkG::gamepads`,
  // which is why the global is set first.
  held->addGamepad(I::A, BkInputStates::PRESSED, 0);
  auto letGo = rt::make<BkActionDigital>("let go");
  letGo->addGamepad(I::A, BkInputStates::JUST_RELEASED, 0);
  device->setValue(6, 1);
  manager->update();
  EXPECT_TRUE(held->check());
  EXPECT_FALSE(letGo->check());
  // No update follows the removal, so the actions themselves have to notice that the pad is
  // missing.
  input->removeDevice(device.get());
  EXPECT_EQ(manager->get_numActiveGamepads(), 0);
  EXPECT_FALSE(held->check()) << "a pad that is gone holds nothing down";
  EXPECT_TRUE(letGo->check()) << "the release is seen once";
  EXPECT_FALSE(letGo->check());
  // The global would otherwise carry this manager into the teardown and later tests.
  BkG::gamepads = nullptr;
}

TEST_F(GamepadBadInputTest, DeadZonesIndependentAndCircular) {
  auto device = plug("Xbox 360 Controller", 21);
  BkGamepad* pad = manager->getByID(0);
  device->setValue(0, 0.1);
  device->setValue(1, 0.12);
  // Each axis is measured alone here, and both 0.1 and 0.12 fall short of the default dead zone.
  // As a pair they are sqrt(0.01 + 0.0144), about 0.156, which gets past it in the circular mode.
  EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0);
  EXPECT_EQ(pad->analog->value->get_LEFT_STICK_Y(), 0);
  pad->deadZoneMode = BkGamepadDeadZoneMode::CIRCULAR;
  EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_X(), 0.1) << "the pair is ~0.156 long";
  EXPECT_DOUBLE_EQ(pad->analog->value->get_LEFT_STICK_Y(), 0.12);
  EXPECT_EQ(pad->getAxisRaw(0), 0) << "a single axis always uses its own dead zone";
  // While set, the manager's dead zone overrides the pad's own. The pad still stores its 0.05,
  // which shows again after the reset.
  manager->globalDeadZone = 0.3;
  pad->set_deadZone(0.05);
  EXPECT_DOUBLE_EQ(pad->get_deadZone(), 0.3);
  EXPECT_EQ(pad->analog->value->get_LEFT_STICK_X(), 0);
  manager->globalDeadZone.reset();
  EXPECT_DOUBLE_EQ(pad->get_deadZone(), 0.05);
  // A value exactly on the dead zone changes nothing.
  device->setValue(4, 0.05);
  manager->update();
  EXPECT_FALSE(pad->pressed->checkRaw(4));
  EXPECT_EQ(pad->toString(), "(id: 0 | model: XINPUT | deadZone: 0.05)");
}

}  // namespace
}  // namespace brindlekit::test
