// The platform's game-input object: places in its list that are kept while
// a device is connected and reused after it leaves, its announcements, and
// devices SDL makes without hardware numbered as the engine expects: a game
// controller's six axes, then its fifteen buttons from 6 on; a plain
// joystick's axes, buttons and four controls per hat.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/GameInput.h"
#include "tests/host/VirtualPad.h"

namespace {

namespace pad = hosttest::pad;

// Keeps both kinds of announcement in one list, as a verb and the device's name, so that a single
// comparison checks their order as well as their content. The names are copied into strings, so an
// entry can still be read after its device is gone. It is registered by address, and the tests
// remove it before it goes out of scope.
struct Announcements : host::GameInputListener {
  std::vector<std::string> seen;
  void onDeviceAdded(host::GameInputDevice& d) override { seen.push_back("added " + d.name()); }
  void onDeviceRemoved(host::GameInputDevice& d) override { seen.push_back("removed " + d.name()); }
};

TEST(GameInputTest, DevicesKeepTheirPlaceAndAFreedOneIsTakenAgain) {
  auto input = rt::make<host::GameInput>();
  Announcements heard;
  input->addListener(&heard);
  auto a = rt::make<host::GameInputDevice>("a", 1);
  auto b = rt::make<host::GameInputDevice>("b", 1);
  auto c = rt::make<host::GameInputDevice>("c", 1);
  EXPECT_EQ(input->addDevice(a), 0);
  EXPECT_EQ(input->addDevice(b), 1);
  // Adding a listed device again gives back the place it has, and makes no second "added a" in the
  // list compared below.
  EXPECT_EQ(input->addDevice(a), 0) << "listed once";
  input->removeDevice(a.get());
  EXPECT_EQ(input->getDeviceAt(0), nullptr);
  EXPECT_EQ(input->getDeviceAt(1), b.get());
  // The removal of a left a null gap at 0 and b stayed at 1, so c fills the gap instead of going
  // to 2.
  EXPECT_EQ(input->addDevice(c), 0);
  input->removeDevice(b.get());
  EXPECT_EQ(input->numDevices(), 1) << "free places at the end are dropped";
  // b has already left, so this call changes nothing: the expected list holds "removed b" once.
  input->removeDevice(b.get());
  EXPECT_EQ(heard.seen, (std::vector<std::string>{"added a", "added b", "removed a", "added c", "removed b"}));
  EXPECT_EQ(input->getDeviceAt(-1), nullptr);
  EXPECT_EQ(c->getControlAt(1), nullptr);
  input->removeListener(&heard);
}

// Runs a headless application on a manual clock, so device events are taken in when a test calls
// pumpEvents(). The listener sits on the shared input object, which is why TearDown() takes it off
// before letting the application go.
class SdlGameInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
    host::GameInput::shared()->addListener(&heard);
  }
  void TearDown() override {
    host::GameInput::shared()->removeListener(&heard);
    app = nullptr;
  }
  // Reads a control of the device at place 0. A missing device or control gives -99, which no axis
  // (-1 to 1) or button (0 or 1) can report, so it fails the comparison instead of passing for a
  // control at rest.
  double control(int index) const {
    host::GameInputDevice* device = host::GameInput::shared()->getDeviceAt(0);
    const host::GameInputControl* c = device ? device->getControlAt(index) : nullptr;
    return c ? c->value : -99;
  }

  rt::Ref<host::Application> app;
  Announcements heard;
};

TEST_F(SdlGameInputTest, AGameControllerReportsAxesThenButtons) {
  auto device = std::make_unique<hosttest::VirtualPad>("Wireless Controller");
  ASSERT_TRUE(device->attached());
  app->pumpEvents();
  ASSERT_EQ(heard.seen, (std::vector<std::string>{"added Wireless Controller"}));
  host::GameInputDevice* listed = host::GameInput::shared()->getDeviceAt(0);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->numControls(), 21);
  struct Case {
    const char* what;
    int control;
    double value;
  };
  device->setButton(pad::A, true);
  device->setButton(pad::START, true);
  device->setButton(pad::DPAD_RIGHT, true);
  device->setAxis(pad::LEFT_Y, -1);
  device->setAxis(pad::RIGHT_X, 1);
  // SDL takes an axis's first movement as its resting value.
  device->setAxis(pad::RIGHT_TRIGGER, -1);
  // The resting position has to be taken in before the trigger is pulled. Without this pump the
  // second setAxis() would follow the first with no update in between.
  app->pumpEvents();
  device->setAxis(pad::RIGHT_TRIGGER, 1);
  app->pumpEvents();
  // Buttons follow the six axes, so a control's index is 6 plus SDL's button number: A is 0 and
  // lands on 6, start is 6 and lands on 12, d-pad right is 14 and lands on 20, the last of the 21.
  const Case cases[] = {
      {"left x", 0, 0},   {"left y, up", 1, -1}, {"right x", 2, 1}, {"left trigger", 4, 0},
      {"right trigger", 5, 1}, {"A", 6, 1},      {"B", 7, 0},       {"start", 12, 1},
      {"d-pad up", 17, 0}, {"d-pad right", 20, 1},
  };
  // SDL carries an axis as a signed 16-bit integer, so a full deflection may come back one step
  // short, about 0.00003, which the tolerance allows.
  for (const Case& c : cases) EXPECT_NEAR(control(c.control), c.value, 1e-4) << c.what;
  device.reset();
  app->pumpEvents();
  EXPECT_EQ(heard.seen.back(), "removed Wireless Controller");
  EXPECT_EQ(host::GameInput::shared()->numDevices(), 0);
}

// SDL's button events reach the device at their own times, so a tap that
// is over before the device is sampled is still seen.
TEST_F(SdlGameInputTest, AButtonTappedBetweenTwoSamplesIsCountedAtItsEventTime) {
  auto device = std::make_unique<hosttest::VirtualPad>("Wireless Controller");
  ASSERT_TRUE(device->attached());
  app->pumpEvents();
  host::GameInputDevice* listed = host::GameInput::shared()->getDeviceAt(0);
  ASSERT_TRUE(listed);
  const host::GameInputControl* a = listed->getControlAt(6);
  ASSERT_TRUE(a);
  const uint32_t before = a->presses;
  // Down and up both queued before the platform takes its events.
  device->setButton(pad::A, true);
  // Pumping after each change makes SDL queue the down and the up as separate events. Set back to
  // back, the two changes would leave just the final, released state to be noticed.
  SDL_PumpEvents();
  device->setButton(pad::A, false);
  SDL_PumpEvents();
  app->pumpEvents();
  // The value shows the button up again, so the tap survives only in the press count and the press
  // time.
  EXPECT_EQ(a->value, 0);
  EXPECT_EQ(a->presses, before + 1);
  EXPECT_FALSE(std::isnan(a->pressedAtMs));
  EXPECT_LE(a->pressedAtMs, a->changedAtMs) << "pressed, then let go";
}

TEST_F(SdlGameInputTest, AJoystickWithoutAControllerLayoutReportsAxesButtonsAndHats) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // SDL gives a virtual device of the game-controller type a controller layout of its own accord.
  // The flight-stick type keeps this one a plain joystick.
  desc.type = SDL_JOYSTICK_TYPE_FLIGHT_STICK;
  desc.naxes = 2;
  desc.nbuttons = 3;
  desc.nhats = 1;
  desc.name = "Plain Stick";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0);
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualButton(joystick, 2, 1);
  SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_LEFT);
  app->pumpEvents();
  app->pumpEvents();
  host::GameInputDevice* listed = host::GameInput::shared()->getDeviceAt(0);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->name(), "Plain Stick");
  // Axes take indexes 0 and 1, buttons 2 to 4 and the hat 5 to 8, so the third button is 2 + 2 =
  // 4, the hat's up is 5 and its left is 7.
  EXPECT_EQ(listed->numControls(), 2 + 3 + 4);
  EXPECT_EQ(control(4), 1) << "the third button";
  EXPECT_EQ(control(7), 1) << "the hat's left";
  EXPECT_EQ(control(5), 0) << "the hat's up";
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  app->pumpEvents();
  EXPECT_EQ(host::GameInput::shared()->numDevices(), 0);
}

}  // namespace
