// The player's controls: the default key binds, one-step just-pressed and
// just-released reads, rebinding from the save, replaceBinding, inputs per
// device, gamepads, scheme merges and the players made at start-up.
#include <gtest/gtest.h>

#include "brindlekit/BkGame.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "host/GameInput.h"
#include "runtime/Error.h"
#include "source/settings/Controls.h"
#include "source/settings/KeyBinds.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

// Drives a Controls object through a hand-moved engine step and checks which actions read true and
// which inputs each control holds. Key presses go to the registry's keyboard, step() advances that
// keyboard and then the game's step count, and the actions are read afterwards, so a press shows
// up only after the next step(). The binding tests skip the keyboard and compare input lists,
// where order matters because the first input is the one shown in dialogue. The players, the save
// and the platform's pad list are shared state, so tests that change them put them back or reset
// them first.
class ControlsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A game off the stage: its step count moves by hand.
    game = rt::make<brindlekit::BkGame>(640, 480, nullptr, 1.0, 120, 60, true);
    // The registry's keyboard, which key actions read.
    keyboard = brindlekit::BkG::keys;
    // The players are static, so they are reset both before and after each test; otherwise a
    // player made by init() would reach the next test with its old binds.
    PlayerSettings::reset();
  }
  void TearDown() override {
    PlayerSettings::reset();
    game = nullptr;
    keyboard = nullptr;
    GameTest::TearDown();
  }
  // One engine step: the keyboard advances, then the game reads.
  void step() {
    // A key pressed before this call reads as just pressed after it, and as merely held after the
    // following call. The step count has to move too, since reads within one step must all give
    // the same answer.
    keyboard->update();
    ++game->steps;
  }
  void press(int key) { keyboard->getKey(key)->press(); }
  void release(int key) { keyboard->getKey(key)->release(); }

  rt::Ref<brindlekit::BkKeyboard> keyboard;
  rt::Ref<brindlekit::BkGame> game;
};

TEST_F(ControlsTest, DefaultKeysFireTheirActions) {
  auto controls = rt::make<Controls>("player0");
  struct Case {
    int key;
    std::vector<std::string> fired;  // actions true in the step the key went down
  } cases[] = {
      {BkKey::W, {"up", "up-press"}},
      {BkKey::UP, {"up", "up-press"}},
      {BkKey::S, {"down", "down-press"}},
      {BkKey::A, {"left", "left-press"}},
      {BkKey::LEFT, {"left", "left-press"}},
      {BkKey::D, {"right", "right-press"}},
      {BkKey::Z, {"accept"}},
      {BkKey::SPACE, {"accept"}},
      {BkKey::ENTER, {"accept", "pause"}},
      {BkKey::ESCAPE, {"back", "pause"}},
      {BkKey::BACKSPACE, {"back"}},
      {BkKey::P, {"pause"}},
      {BkKey::R, {"reset"}},
      {BkKey::C, {}},
  };
  for (const Case& c : cases) {
    press(c.key);
    step();
    std::vector<std::string> fired;
    for (const auto& action : controls->digitalActions) {
      // The names are gathered in the order of digitalActions, so each expected list must follow
      // that order: ENTER gives "accept" before "pause", ESCAPE "back" before "pause".
      if (controls->checkByName(action->name)) fired.push_back(action->name);
    }
    EXPECT_EQ(fired, c.fired) << BkKey::toString(c.key).value_or("?");
    release(c.key);
    // The first step is the one in which the release reads true and the second ends it, so no
    // leftover key state reaches the next case.
    step();
    step();
  }
  EXPECT_FALSE(controls->CHEAT());
  // An unknown action name throws instead of reading as false, so a misspelt name cannot pass for
  // a key that is up.
  EXPECT_THROW(controls->checkByName("jump"), rt::Error);
}

TEST_F(ControlsTest, HeldJustPressedAndJustReleasedEachLastTheirSteps) {
  auto controls = rt::make<Controls>("player0");
  press(BkKey::W);
  step();
  EXPECT_TRUE(controls->UP());
  EXPECT_TRUE(controls->UP_P());
  EXPECT_TRUE(controls->UP_P()) << "a second read in the same step gives the same answer";
  EXPECT_FALSE(controls->UP_R());
  // With W still down in the second step, only the just-pressed read ends; the held read goes on
  // until the release.
  step();
  EXPECT_TRUE(controls->UP());
  EXPECT_FALSE(controls->UP_P());
  release(BkKey::W);
  step();
  EXPECT_FALSE(controls->UP());
  EXPECT_TRUE(controls->UP_R());
  step();
  EXPECT_FALSE(controls->UP_R());
}

TEST_F(ControlsTest, RebindingFromTheSaveReplacesEveryKeyboardInputButKeepsGamepads) {
  auto controls = rt::make<Controls>("player0");
  controls->addDefaultGamepad(0);
  // The name is stored in lower case on purpose: "i" must bind the same key as "I".
  VestoEngineData::data().set("upBind", std::string("i"));
  controls->loadKeyBinds();
  // Only W gives way to the saved key. The arrow stays as the second key of the control, whatever
  // the save says.
  EXPECT_EQ(controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{BkKey::I, BkKey::UP}));
  EXPECT_EQ(controls->getInputsFor(Control::UP, Device::Gamepad(0)),
            (std::vector<int>{Controls::GamepadButton::DPAD_UP, Controls::GamepadButton::LEFT_STICK_DIGITAL_UP}));
  press(BkKey::W);
  step();
  EXPECT_FALSE(controls->UP());
  press(BkKey::I);
  step();
  EXPECT_TRUE(controls->UP());
  // loadKeyBinds() takes the keyboard inputs out and adds them again behind the pad's, so the
  // first input is now a pad button. Pad names are shown in round brackets, key names in square
  // ones.
  EXPECT_EQ(controls->getDialogueName(*controls->_up), "(DPAD_UP)") << "gamepad inputs now come first";

  // Neither the scheme nor removing the keyboard device changes what loadKeyBinds binds.
  controls->setKeyboardScheme(KeyboardScheme::Duo(true));
  controls->removeDevice(Device::Keys());
  EXPECT_EQ(controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{BkKey::I, BkKey::UP}));

  // The save still holds "i" for upBind, so the binds go back to their defaults before init()
  // makes a player. This first call also shows that resetBinds() works without one.
  KeyBinds::resetBinds();
  PlayerSettings::init();
  VestoEngineData::data().set("upBind", std::string("J"));
  KeyBinds::resetBinds();
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::UP, Device::Keys()),
            (std::vector<int>{BkKey::W, BkKey::UP}));
}

TEST_F(ControlsTest, ReplaceBindingSwapsOneKeyInEveryActionOfTheControl) {
  auto controls = rt::make<Controls>("player0");
  // Replacing a key with itself must change nothing, neither dropping W nor moving it behind UP.
  controls->replaceBinding(Control::UP, Device::Keys(), BkKey::W, BkKey::W);
  EXPECT_EQ(controls->getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{BkKey::W, BkKey::UP}));
  // The old key is removed and the new one added at the end, so W, UP becomes UP, J and not J, UP.
  controls->replaceBinding(Control::UP, Device::Keys(), BkKey::J, BkKey::W);
  // Held, just-pressed and just-released are three separate actions with their own inputs. If one
  // were missed, J could hold the direction without ever counting as a press.
  for (const auto& action : {controls->_up, controls->_upP, controls->_upR}) {
    std::vector<int> keys;
    for (const auto& input : action->inputs) keys.push_back(input->inputID);
    EXPECT_EQ(keys, (std::vector<int>{BkKey::UP, BkKey::J})) << action->name;
  }
  EXPECT_EQ(controls->getInputsFor(Control::LEFT, Device::Keys()), (std::vector<int>{BkKey::A, BkKey::LEFT}));
  EXPECT_EQ(controls->getDialogueNameFromToken("left"), "[A]");
}

TEST_F(ControlsTest, GamepadsAreAddedAndRemovedById) {
  auto controls = rt::make<Controls>("player0");
  controls->addDefaultGamepad(0);
  controls->addDefaultGamepad(1);
  EXPECT_EQ(controls->gamepadsAdded, (std::vector<int>{0, 1}));
  EXPECT_EQ(controls->getInputsFor(Control::ACCEPT, Device::Gamepad(1)), (std::vector<int>{0}));
  // CHEAT has no default pad button; asking for its inputs gives an empty list, not an error.
  EXPECT_TRUE(controls->getInputsFor(Control::CHEAT, Device::Gamepad(0)).empty());
  controls->removeGamepad(0);
  EXPECT_TRUE(controls->getInputsFor(Control::ACCEPT, Device::Gamepad(0)).empty());
  EXPECT_EQ(controls->gamepadsAdded, (std::vector<int>{1}));
  // Without an id the inputs of every pad are removed, but the list of added pads only loses an
  // entry equal to the id given, here -1, so pad 1 stays listed.
  controls->removeGamepad();
  EXPECT_TRUE(controls->getInputsFor(Control::ACCEPT, Device::Gamepad(1)).empty());
  EXPECT_EQ(controls->gamepadsAdded, (std::vector<int>{1})) << "-1 is not in the list";
  EXPECT_EQ(controls->getInputsFor(Control::ACCEPT, Device::Keys()),
            (std::vector<int>{BkKey::Z, BkKey::SPACE, BkKey::ENTER}));
}

TEST_F(ControlsTest, CopyingMergesGamepadListsAndSchemes) {
  auto first = rt::make<Controls>("player0");
  auto second = rt::make<Controls>("player1");
  first->addDefaultGamepad(0);
  second->addDefaultGamepad(0);
  second->addDefaultGamepad(1);
  second->keyboardScheme = KeyboardScheme::Solo();
  first->copyFrom(*second);
  // Pad 0 is on both sides and is listed once after the merge; pad 1 comes over along with its
  // inputs.
  EXPECT_EQ(first->gamepadsAdded, (std::vector<int>{0, 1}));
  EXPECT_EQ(first->keyboardScheme, KeyboardScheme::Solo());
  EXPECT_EQ(first->getInputsFor(Control::PAUSE, Device::Gamepad(1)), (std::vector<int>{Controls::GamepadButton::START}));

  struct Case {
    KeyboardScheme mine, theirs, merged;
  } cases[] = {
      {KeyboardScheme::None(), KeyboardScheme::Solo(), KeyboardScheme::Solo()},
      {KeyboardScheme::Solo(), KeyboardScheme::Duo(true), KeyboardScheme::Custom()},
      {KeyboardScheme::Duo(false), KeyboardScheme::None(), KeyboardScheme::Duo(false)},
  };
  // None gives way to the other scheme from either side, while two different real schemes, such as
  // Solo and Duo(true), become Custom.
  for (const Case& c : cases) {
    auto controls = rt::make<Controls>("player0");
    controls->keyboardScheme = c.mine;
    controls->mergeKeyboardScheme(c.theirs);
    EXPECT_EQ(controls->keyboardScheme, c.merged);
  }
}

TEST_F(ControlsTest, PlayersAtStartUpFollowTheConnectedGamepads) {
  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::numPlayers, 1);
  EXPECT_FALSE(PlayerSettings::player2);
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1})) << "any pad, whenever";
  EXPECT_EQ(PlayerSettings::player1->controls->name, "player0");

  // Two pads on the platform's list: the engine's gamepad manager takes them.
  const auto& platform = host::GameInput::shared();
  auto first = rt::make<host::GameInputDevice>("Xbox 360 Controller", 21);
  auto second = rt::make<host::GameInputDevice>("Wireless Controller", 21);
  platform->addDevice(first);
  platform->addDevice(second);
  // The players made before the pads were connected are dropped, so that init() counts the pads
  // again.
  PlayerSettings::reset();
  PlayerSettings::init();
  EXPECT_EQ(PlayerSettings::numPlayers, 2);
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1})) << "every pad";
  ASSERT_TRUE(PlayerSettings::player2);
  // The second player is tied to the pad in slot 1 alone, while the first keeps -1 and so answers
  // to every pad, this one included.
  EXPECT_EQ(PlayerSettings::player2->controls->gamepadsAdded, (std::vector<int>{1}));
  EXPECT_EQ(PlayerSettings::player2->controls->name, "player1");

  // The first pad pulled out: its slot is free while the second stays in
  // its own. The title screen running again must not end the game.
  platform->removeDevice(first.get());
  // One pad is left, but in slot 1 with slot 0 empty, so init() must cope with the gap. It makes a
  // single player again.
  PlayerSettings::reset();
  EXPECT_NO_THROW(PlayerSettings::init());
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1}));
  EXPECT_FALSE(PlayerSettings::player2);
  // The platform's pad list is shared by the whole process, so a pad left here would give later
  // tests a gamepad.
  platform->removeDevice(second.get());
}

}  // namespace
}  // namespace beatwick::test
