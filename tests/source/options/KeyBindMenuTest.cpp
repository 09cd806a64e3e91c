// The key-binding menu as a transcript of key presses: moving, binding, the
// swap with the slot that held the key, the refused keys, ESCAPE and ENTER
// while waiting, and the settings file after leaving with ESCAPE (the new
// binds) or BACKSPACE (the binds the menu opened with).
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "source/options/KeyBindMenu.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

class KeyBindMenuTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    ASSERT_TRUE(brindlekit::BkG::save->bind("keybind-test"));
    VestoEngineData::initSave();
    brindlekit::BkG::save->flush();  // the stored file starts with the default binds
    PlayerSettings::reset();
    PlayerSettings::init();
    parent = rt::make<brindlekit::BkState>();
    menu = rt::make<KeyBindMenu>();
    parent->openSubState(menu);
    step(-1);  // opens it: create runs
  }
  void TearDown() override {
    parent->destroy();
    PlayerSettings::reset();
    game = nullptr;
    GameTest::TearDown();
  }
  // One engine step with `key` going down in it (-1: no key).
  void step(int key, double elapsed = 1.0 / 120) {
    auto& keyboard = brindlekit::BkG::keys;
    if (key >= 0) keyboard->getKey(key)->press();
    keyboard->update();
    if (brindlekit::BkTween::globalManager) brindlekit::BkTween::globalManager->update(elapsed);
    parent->tryUpdate(elapsed);
    if (key >= 0) keyboard->getKey(key)->release();
  }
  std::string slots() const {
    return menu->keys[0] + " " + menu->keys[1] + " " + menu->keys[2] + " " + menu->keys[3];
  }
  // The binds as a fresh read of the stored save sees them.
  std::string storedBinds() const {
    display::SharedObject::closeAll();  // read the file, not the open object
    auto stored = rt::make<brindlekit::BkSave>();
    EXPECT_TRUE(stored->bind("keybind-test"));
    std::string text;
    for (const char* key : KeyBindMenu::saveKeys) text += std::string(text.empty() ? "" : " ") + stored->data->get(key).toString();
    stored->destroy();
    return text;
  }

  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<brindlekit::BkState> parent;
  rt::Ref<KeyBindMenu> menu;
};

TEST_F(KeyBindMenuTest, OpensWithTheSavedKeysAndLeftSelected) {
  EXPECT_EQ(menu->keyTextDisplay->text,
            "\n\n> LEFT: A / LEFT ARROW\n  DOWN: S / DOWN ARROW\n  UP: W / UP ARROW\n  RIGHT: D / RIGHT ARROW\n");
  EXPECT_EQ(menu->state, "select");
}

TEST_F(KeyBindMenuTest, TranscriptOfBindsSwapsAndRefusals) {
  struct Line {
    int key;
    const char* state;
    int selected;
    const char* slots;  // LEFT DOWN UP RIGHT
  };
  const Line transcript[] = {
      {BkKey::UP, "select", 3, "A S W D"},  // wraps to RIGHT
      {BkKey::DOWN, "select", 0, "A S W D"},
      {BkKey::DOWN, "select", 1, "A S W D"},
      {BkKey::ENTER, "input", 1, "A S W D"},
      {-1, "waiting", 1, "A ? W D"},
      {BkKey::J, "select", 1, "A J W D"},  // bound; the file waits for ESCAPE
      {BkKey::UP, "select", 0, "A J W D"},
      {BkKey::ENTER, "input", 0, "A J W D"},
      {-1, "waiting", 0, "? J W D"},
      {BkKey::J, "select", 0, "J A W D"},  // DOWN held J: the two slots swap
      {BkKey::ENTER, "input", 0, "J A W D"},
      {-1, "waiting", 0, "? A W D"},
      {BkKey::SPACE, "select", 0, "J A W D"},  // refused, the old key kept
      {BkKey::ENTER, "input", 0, "J A W D"},
      {-1, "waiting", 0, "? A W D"},
      {BkKey::BACKSPACE, "select", 0, "J A W D"},  // refused too
      {BkKey::ENTER, "input", 0, "J A W D"},
      {-1, "waiting", 0, "? A W D"},
      {BkKey::ESCAPE, "select", 0, "J A W D"},  // back out: old key, nothing written
      {BkKey::ENTER, "input", 0, "J A W D"},
      {-1, "waiting", 0, "? A W D"},
      {BkKey::ENTER, "select", 0, "A J W D"},  // the slot's default; DOWN had it and swaps
      {BkKey::DOWN, "select", 1, "A J W D"},
      {BkKey::DOWN, "select", 2, "A J W D"},
      {BkKey::ENTER, "input", 2, "A J W D"},
      {-1, "waiting", 2, "A J ? D"},
      {BkKey::UP, "select", 2, "A J UP D"},  // the arrow's own name
  };
  int line = 0;
  for (const Line& expected : transcript) {
    SCOPED_TRACE(::testing::Message() << "line " << line++ << " key "
                                    << BkKey::toString(expected.key).value_or("none"));
    step(expected.key);
    EXPECT_EQ(menu->state, expected.state);
    EXPECT_EQ(menu->curSelected, expected.selected);
    EXPECT_EQ(slots(), expected.slots);
    EXPECT_EQ(storedBinds(), "A S W D") << "nothing is written while the menu is open";
  }
  EXPECT_EQ(menu->keyTextDisplay->text,
            "\n\n  LEFT: A / LEFT ARROW\n  DOWN: J / DOWN ARROW\n> UP: UP ARROW\n  RIGHT: D / RIGHT ARROW\n");
  step(BkKey::ESCAPE);  // leaves with the new binds
  EXPECT_EQ(menu->state, "exiting");
  EXPECT_EQ(storedBinds(), "A J UP D");
  // The controls were reloaded from the save.
  auto& controls = *PlayerSettings::player1->controls;
  EXPECT_EQ(controls.getInputsFor(Control::DOWN, Device::Keys()), (std::vector<int>{BkKey::J, BkKey::DOWN}));
  EXPECT_EQ(controls.getInputsFor(Control::UP, Device::Keys()), (std::vector<int>{BkKey::UP, BkKey::UP}));
}

// Binds whatever the opening settings hold, then leaves by `leaveKey`.
struct LeavingCase {
  const char* opened;  // LEFT DOWN UP RIGHT, in the file when the menu opens
  int leaveKey;
  const char* stored;  // in the file after leaving
  std::vector<int> downKeys;  // the controls' keys for DOWN afterwards
};

class KeyBindLeavingTest : public KeyBindMenuTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(KeyBindLeavingTest, TheFileHoldsWhatTheWayOutPromises) {
  const LeavingCase& c = GetParam();
  // Reopen the menu over binds the player chose before.
  std::istringstream opened(c.opened);
  for (const char* key : KeyBindMenu::saveKeys) {
    std::string name;
    opened >> name;
    VestoEngineData::data().set(key, name);
  }
  brindlekit::BkG::save->flush();
  PlayerSettings::player1->controls->loadKeyBinds();
  parent->closeSubState();
  menu = rt::make<KeyBindMenu>();
  parent->openSubState(menu);
  step(-1);
  ASSERT_EQ(slots(), c.opened);

  step(BkKey::DOWN);
  step(BkKey::ENTER);
  step(-1);
  step(BkKey::N);  // DOWN becomes N
  step(BkKey::ENTER);
  step(-1);
  step(BkKey::Q);  // and then Q
  ASSERT_EQ(menu->keys[1], "Q");
  step(c.leaveKey);
  EXPECT_EQ(menu->state, "exiting");
  EXPECT_EQ(storedBinds(), c.stored);
  EXPECT_EQ(PlayerSettings::player1->controls->getInputsFor(Control::DOWN, Device::Keys()), c.downKeys);

  step(BkKey::ENTER);  // ignored while the menu fades out
  EXPECT_EQ(menu->state, "exiting");
  EXPECT_EQ(storedBinds(), c.stored);
  EXPECT_EQ(parent->subState.get(), menu.get());
  for (int i = 0; i < 140; ++i) step(-1);  // the backdrop fades out in 1.1 s
  EXPECT_EQ(parent->subState.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, KeyBindLeavingTest,
    ::testing::Values(LeavingCase{"A S W D", BkKey::ESCAPE, "A Q W D", {BkKey::Q, BkKey::DOWN}},
                      LeavingCase{"A S W D", BkKey::BACKSPACE, "A S W D", {BkKey::S, BkKey::DOWN}},
                      // not the defaults: BACKSPACE goes back to what the menu opened with
                      LeavingCase{"H J K L", BkKey::BACKSPACE, "H J K L", {BkKey::J, BkKey::DOWN}},
                      LeavingCase{"H J K L", BkKey::ESCAPE, "H Q K L", {BkKey::Q, BkKey::DOWN}}));

}  // namespace
}  // namespace beatwick::test
