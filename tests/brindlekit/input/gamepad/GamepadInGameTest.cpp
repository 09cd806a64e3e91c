// Pads SDL makes without hardware, plugged into a running game: the gamepad
// manager's connection signals and slots as pads come and go, the model read
// from each device's name, a button's four states step by step as the state
// sees them, and sticks crossing the dead zone and the direction threshold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brindlekit/input/actions/BkActionDigital.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "tests/brindlekit/core/CoreTestSupport.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/host/VirtualPad.h"

namespace brindlekit::test {
namespace {

using hosttest::VirtualPad;
namespace pad = hosttest::pad;
using I = BkGamepadInputID;

// Records what the state sees of the first pad's A and left stick each step.
class PadWatcher : public BkState {
 public:
  // One entry per step in both lists, so equal indexes mean the same step. Tests clear a list once
  // the pad is connected to drop the steps before it.
  std::vector<std::string> a;
  std::vector<std::string> leftRight;
  void update(double elapsed) override {
    BkGamepad* first = BkG::gamepads ? BkG::gamepads->getByID(0) : nullptr;
    a.push_back(first ? stateOf(*first, I::A) : "none");
    leftRight.push_back(first ? stateOf(*first, I::LEFT_STICK_DIGITAL_RIGHT) : "none");
    BkState::update(elapsed);
  }
  // The order of the questions matters: a button that was just pressed also counts as pressed, so
  // the narrower state is asked first. "unknown" means that none of the four holds, as for an ID
  // that has no button yet.
  static std::string stateOf(const BkGamepad& pad, int32_t id) {
    if (pad.justPressed->check(id)) return "just pressed";
    if (pad.pressed->check(id)) return "pressed";
    if (pad.justReleased->check(id)) return "just released";
    return pad.released->check(id) ? "released" : "unknown";
  }
};

class GamepadInGameTest : public RunningGameTest<PadWatcher> {
 protected:
  // The listeners can only be added once `startGame` has run, since the game provides the manager.
  // They therefore hear the pads a test plugs in itself.
  void SetUp() override {
    RunningGameTest::SetUp();
    startGame(640, 480);
    ASSERT_TRUE(BkG::gamepads);
    BkG::gamepads->deviceConnected->add(listener([this](rt::Args a) { events.push_back("connected " + idOf(a)); }));
    BkG::gamepads->deviceDisconnected->add(
        listener([this](rt::Args a) { events.push_back("disconnected " + idOf(a)); }));
  }
  // The signal's first argument carries the gamepad. It is turned into text during the signal
  // because a disconnected pad is destroyed straight afterwards.
  static std::string idOf(rt::Args a) {
    const BkGamepad* pad = carried<BkGamepad>(a[0]);
    return pad ? std::to_string(pad->id) + " " + nameOf(pad->get_model()) : "?";
  }

  std::vector<std::string> events;
};

TEST_F(GamepadInGameTest, PadsPluggedInAndOutTakeAndFreeTheirSlots) {
  auto first = std::make_unique<VirtualPad>("Xbox 360 Controller");
  auto second = std::make_unique<VirtualPad>("PS4 Controller");
  ASSERT_TRUE(first->attached() && second->attached());
  // The manager learns of pads from platform events, which wait in the queue until a frame runs.
  // Both arrive in this one, in the order they were plugged in.
  frame();
  EXPECT_EQ(events, (std::vector<std::string>{"connected 0 XINPUT", "connected 1 PS4"}));
  EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 2);
  EXPECT_EQ(BkG::gamepads->firstActive, BkG::gamepads->getByID(0));
  EXPECT_EQ(BkG::gamepads->lastActive, BkG::gamepads->getByID(1));
  EXPECT_EQ(BkG::gamepads->getByID(1)->get_name(), std::optional<std::string>("PS4 Controller"));

  // Held here so that `connected` can be read after the slot is emptied.
  rt::Ref<BkGamepad> gone(BkG::gamepads->getByID(0));
  first.reset();
  frame();
  EXPECT_EQ(events.back(), "disconnected 0 XINPUT");
  EXPECT_FALSE(gone->connected) << "destroyed after the announcement";
  EXPECT_EQ(BkG::gamepads->getByID(0), nullptr);
  // The remaining pad keeps its slot and ID; nothing moves down to fill the gap at 0.
  EXPECT_EQ(BkG::gamepads->getByID(1)->id, 1);
  EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 1);
  // `firstActive` is emptied when its pad goes and is not handed on to the pad in slot 1.
  EXPECT_FALSE(BkG::gamepads->firstActive);
  EXPECT_EQ(BkG::gamepads->lastActive->id, 1);

  VirtualPad third("Pro Controller");
  frame();
  EXPECT_EQ(events.back(), "connected 0 SWITCH_PRO") << "the freed place is taken again";
  EXPECT_EQ(BkG::gamepads->getByID(0)->id, 0);
  EXPECT_EQ(BkG::gamepads->firstActive, BkG::gamepads->getByID(0));
  // `lastActive` follows the latest connection, not the highest slot: pad 1 is still there, yet
  // the newcomer in slot 0 takes over.
  EXPECT_EQ(BkG::gamepads->lastActive, BkG::gamepads->getByID(0));
}

TEST_F(GamepadInGameTest, TheModelIsReadFromTheDeviceName) {
  struct Case {
    const char* name;
    BkGamepadModel model;
  };
  // Near misses show how exact the match is: "Joy-Con (L)" is known, but "Joy_Con(L)" is not.
  // Where a name fits two models one must win, as when "Logitech Wireless Controller" gives PS4
  // and not LOGITECH.
  const Case cases[] = {
      {"Xbox 360 Controller", BkGamepadModel::XINPUT},
      {"Xbox One Controller", BkGamepadModel::UNKNOWN},
      {"Wireless Controller", BkGamepadModel::PS4},
      {"Logitech Wireless Controller", BkGamepadModel::PS4},
      {"Logitech Dual Action", BkGamepadModel::LOGITECH},
      {"OUYA Game Controller", BkGamepadModel::OUYA},
      {"Nintendo RVL-CNT-01-TR", BkGamepadModel::WII_REMOTE},
      {"Mayflash Wiimote PC Adapter", BkGamepadModel::MAYFLASH_WII_REMOTE},
      {"Nintendo Switch Pro Controller", BkGamepadModel::SWITCH_PRO},
      {"Joy-Con L+R", BkGamepadModel::SWITCH_PRO},
      {"Joy-Con (L)", BkGamepadModel::SWITCH_JOYCON_LEFT},
      {"Joy_Con(L)", BkGamepadModel::UNKNOWN},
      {"Joy-Con (R)", BkGamepadModel::SWITCH_JOYCON_RIGHT},
      {"MFi Gamepad", BkGamepadModel::MFI},
      {"XInput Controller", BkGamepadModel::XINPUT},
      {"Beatwick Pad", BkGamepadModel::UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPad device(c.name);
    frame();
    BkGamepad* gamepad = BkG::gamepads->getByID(0);
    ASSERT_TRUE(gamepad);
    EXPECT_EQ(gamepad->get_name(), std::optional<std::string>(c.name));
    EXPECT_EQ(gamepad->get_model(), c.model);
    // The slot has to be free again before the next row, which looks for its own pad at 0.
    device.unplug();
    frame();
    EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 0);
  }
  EXPECT_EQ(BkGamepadManager::getModelFromDeviceName(std::nullopt), BkGamepadModel::UNKNOWN);
}

TEST_F(GamepadInGameTest, AButtonGoesThroughItsFourStatesOneStepEach) {
  VirtualPad device("Xbox 360 Controller");
  frame();
  // Drops the steps recorded before and during the connection, so the transcript starts with the
  // press.
  watcher->a.clear();
  device.setButton(pad::A, true);
  frame();
  // No event comes before this frame; the step alone moves the button from just pressed to
  // pressed. The second frame after the release does the same for released.
  frame();
  device.setButton(pad::A, false);
  frame();
  frame();
  EXPECT_EQ(watcher->a, (std::vector<std::string>{"just pressed", "pressed", "just released", "released"}));
  EXPECT_EQ(BkG::gamepads->getByID(0)->firstJustPressedRawID(), -1);
}

TEST_F(GamepadInGameTest, AStickPressesItsDirectionOnlyPastTheThreshold) {
  VirtualPad device("Xbox 360 Controller");
  frame();
  BkGamepad* gamepad = BkG::gamepads->getByID(0);
  ASSERT_TRUE(gamepad);
  watcher->leftRight.clear();
  struct Move {
    double x;
    double read;          // the dead-zoned stick read
    bool stickMoved;      // the x axis's own button: out of the dead zone
  };
  const Move moves[] = {
      {0.1, 0, false},     // inside the dead zone: nothing
      {0.3, 0.3, true},    // out of the dead zone, short of the threshold
      {0.6, 0.6, true},    // past the threshold: the direction is pressed
      {0.7, 0.7, true},
      {0.4, 0.4, true},    // back under the threshold: released
      {0.0, 0, false},
  };
  // The rows are one continuous movement, not separate cases: 0.4 gives "just released" only
  // because 0.7 came before it.
  for (const Move& m : moves) {
    device.setAxis(pad::LEFT_X, m.x);
    frame();
    SCOPED_TRACE(m.x);
    // A virtual axis holds a 16-bit whole number, so 0.3 comes back slightly off. One unit is
    // about 0.00003, well within the tolerance.
    EXPECT_NEAR(gamepad->analog->value->get_LEFT_STICK_X(), m.read, 1e-4);
    EXPECT_EQ(gamepad->pressed->checkRaw(0), m.stickMoved);
  }
  // The direction's button exists from its first press on.
  EXPECT_EQ(watcher->leftRight, (std::vector<std::string>{"unknown", "unknown", "just pressed", "pressed",
                                                          "just released", "released"}));
  // Up is the negative y direction.
  device.setAxis(pad::LEFT_Y, -0.9);
  frame();
  EXPECT_TRUE(gamepad->justPressed->get_LEFT_STICK_DIGITAL_UP());
  EXPECT_FALSE(gamepad->pressed->get_LEFT_STICK_DIGITAL_DOWN());
  EXPECT_TRUE(gamepad->analog->justMoved->get_LEFT_STICK());
}

// Bound to a pad's own button object, an action outlives the pad: the
// button goes with it and the binding then reads released.
TEST_F(GamepadInGameTest, AnActionOnAPadsButtonReadsReleasedOnceThePadIsGone) {
  auto device = std::make_unique<VirtualPad>("Xbox 360 Controller");
  frame();
  BkGamepad* gamepad = BkG::gamepads->getByID(0);
  ASSERT_TRUE(gamepad);
  // The pad owns the button. This pointer serves only to make the two bindings and is not used
  // once the pad is gone.
  BkGamepadButton* a = gamepad->getButton(gamepad->mapping->getRawID(I::A));
  auto held = rt::make<BkActionDigital>("held");
  held->addInput(a, BkInputStates::PRESSED);
  auto up = rt::make<BkActionDigital>("up");
  up->addInput(a, BkInputStates::RELEASED);
  device->setButton(pad::A, true);
  frame();
  EXPECT_TRUE(held->check());
  EXPECT_FALSE(up->check());
  device.reset();  // held down as it goes
  frame();
  EXPECT_FALSE(BkG::gamepads->getByID(0));
  // Asked over two steps because RELEASED is a lasting state, unlike JUST_RELEASED: it must go on
  // reading true, and the held action must not come back.
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(held->check());
    EXPECT_TRUE(up->check());
    frame();
  }
}

TEST_F(GamepadInGameTest, BindingsToNoButtonNeverFireAndFirstPressedIsOnlyWhatIsDown) {
  VirtualPad device("Xbox 360 Controller");
  frame();
  BkGamepad* gamepad = BkG::gamepads->getByID(0);
  ASSERT_TRUE(gamepad);
  auto none = rt::make<BkActionDigital>("none");
  // NONE asked of a gamepad is true when nothing is down, so a binding that passed the question on
  // would fire on an idle pad. The three bindings cover all pads, a single pad and the keyboard.
  none->addGamepad(I::NONE, BkInputStates::PRESSED, BkInputDeviceID::ALL);
  none->addGamepad(I::NONE, BkInputStates::JUST_PRESSED, 0);
  none->addKey(BkKey::NONE, BkInputStates::PRESSED);
  frame();
  EXPECT_FALSE(none->check()) << "idle pad and keyboard";
  // "Nothing down" is -1 among raw IDs and NONE among mapped ones.
  EXPECT_EQ(gamepad->firstPressedRawID(), -1);
  EXPECT_EQ(gamepad->firstPressedID(), I::NONE);
  device.setButton(pad::B, true);
  frame();
  EXPECT_FALSE(none->check());
  EXPECT_EQ(gamepad->firstPressedID(), I::B);
  // The raw number depends on the pad's model, so it is looked up in the mapping and not written
  // out.
  EXPECT_EQ(gamepad->firstPressedRawID(), gamepad->mapping->getRawID(I::B));
  device.setButton(pad::B, false);
  // The first frame takes B to just released and the second to plain released, after which no
  // button may be reported.
  frame();
  frame();
  EXPECT_EQ(gamepad->firstPressedID(), I::NONE);
}

}  // namespace
}  // namespace brindlekit::test
