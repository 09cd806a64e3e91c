// The options menu driven by key presses: categories and their rows, wrap
// and emphasis (from a list's first frame), where back lands, what the
// bottom line describes, value entries stepped once per press or every frame with
// SHIFT, the offset line, accepting an entry, the key-binding menu holding
// input, and the save written when a setting changed and on leaving only.
#include <gtest/gtest.h>

#include "brindlekit/BkGame.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "host/GameInput.h"
#include "source/options/KeyBindMenu.h"
#include "source/options/OptionsMenu.h"
#include "source/settings/PlayerSettings.h"
#include "source/settings/SaveValue.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkKey;

// Drives a real options menu without the game's loop: each step feeds the keyboard, the tweens and
// the menu by hand, and the checks read the menu's fields, the settings or the save file.
class OptionsMenuTest : public GameTest {
 protected:
  // The save is bound before the settings are set up in it, and the menu comes last because its
  // labels show those settings. If the bind fails, the ASSERT leaves `menu` null, which TearDown
  // allows for.
  void SetUp() override {
    GameTest::SetUp();
    game = rt::make<brindlekit::BkGame>(1280, 720, nullptr, 1.0, 120, 120, true);
    ASSERT_TRUE(brindlekit::BkG::save->bind("options-test"));
    VestoEngineData::initSave();
    PlayerSettings::reset();
    PlayerSettings::init();
    menu = rt::make<OptionsMenu>();
    menu->create();
  }
  void TearDown() override {
    if (menu) menu->destroy();
    menu = nullptr;
    PlayerSettings::reset();
    game = nullptr;
    GameTest::TearDown();
  }
  // One step with the listed keys held; keys not listed are let go.
  void step(std::vector<int> keys = {}) {
    // Only the difference to the last step reaches the keyboard. With SHIFT held and {SHIFT,
    // RIGHT} asked for, RIGHT alone is pressed; pressing SHIFT again would turn a held key into a
    // new press.
    auto& keyboard = brindlekit::BkG::keys;
    for (int key : held_) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keyboard->getKey(key)->release();
    }
    for (int key : keys) {
      if (std::find(held_.begin(), held_.end(), key) == held_.end()) keyboard->getKey(key)->press();
    }
    // Stored after both loops, because each compares against the keys of the step before.
    held_ = keys;
    keyboard->update();
    ++game->steps;
    if (brindlekit::BkTween::globalManager) brindlekit::BkTween::globalManager->update(1.0 / 120);
    // tryUpdate also hands the frame to an open sub-state, which the key-binding tests rely on.
    menu->tryUpdate(1.0 / 120);
  }
  // Two frames: one with the key down, one with every key up. The second lets the next tap of the
  // same key count as a new press.
  void tap(int key) {
    step({key});
    step();
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> texts;
    for (int i = 0; i < menu->grpControls->length; ++i) texts.push_back(menu->grpControls->at(i)->text);
    return texts;
  }
  // Goes through a second save object to see what is on disk. Values come back as text: a key that
  // was never written reads "null", a number 1 reads "1".
  std::string stored(const char* key) const {
    display::SharedObject::closeAll();  // read the file, not the open object
    auto file = rt::make<brindlekit::BkSave>();
    EXPECT_TRUE(file->bind("options-test"));
    std::string value = file->data->get(key).toString();
    file->destroy();
    return value;
  }
  std::string bottomLine() const { return OptionsMenu::versionShit->text; }
  // Counts DOWN presses from the present selection, so the index is right only while the category
  // list is shown with its first row selected.
  void openCategory(int index) {
    for (int i = 0; i < index; ++i) tap(BkKey::DOWN);
    tap(BkKey::ENTER);
  }

  rt::Ref<brindlekit::BkGame> game;
  rt::Ref<OptionsMenu> menu;
  // The keys left down by the last step.
  std::vector<int> held_;
};

TEST_F(OptionsMenuTest, CategoriesOpenCloseAndWrap) {
  EXPECT_EQ(rows(), (std::vector<std::string>{"Gameplay", "Appearance", "Misc"}));
  tap(BkKey::UP);
  EXPECT_EQ(menu->curSelected, 2) << "up from the first category wraps to the last";
  EXPECT_EQ(menu->currentDescription, "Please select a category");
  EXPECT_EQ(menu->grpControls->at(0)->alpha, 0.6);
  EXPECT_EQ(menu->grpControls->at(2)->alpha, 1);
  tap(BkKey::DOWN);
  EXPECT_EQ(menu->curSelected, 0);

  tap(BkKey::ENTER);
  EXPECT_TRUE(menu->isCat);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Key Bindings", "Upscroll", "Ghost Tapping", "Safe Frames", "FPS Cap",
                                              "Scroll Speed", "Accuracy Mode: Complex", "Reset Button off",
                                              "Customize Gameplay"}));
  tap(BkKey::DOWN);
  EXPECT_EQ(menu->currentDescription, "Change the layout of the strumline.");
  // The second entry was selected, so landing on 0 shows that back restores the category's place
  // and not the entry's.
  tap(BkKey::ESCAPE);
  EXPECT_FALSE(menu->isCat);
  EXPECT_EQ(menu->curSelected, 0);
  EXPECT_EQ(rows(), (std::vector<std::string>{"Gameplay", "Appearance", "Misc"}));
}

// The alphas of the shown rows, in list order.
std::vector<double> alphas(const brindlekit::BkTypedGroup<Alphabet>& rows) {
  std::vector<double> values;
  for (int i = 0; i < rows.length; ++i) values.push_back(rows.at(i)->alpha);
  return values;
}

TEST_F(OptionsMenuTest, EachListShowsItsSelectionAndDescriptionFromItsFirstFrame) {
  const std::string offsetPart = "Offset (Left, Right, Shift for slow): 0 - Description - ";
  EXPECT_EQ(alphas(*menu->grpControls), (std::vector<double>{1, 0.6, 0.6})) << "before any update or key";
  EXPECT_EQ(bottomLine(), offsetPart + "Please select a category");

  openCategory(2);  // Misc: its first entry is selected and described
  EXPECT_EQ(alphas(*menu->grpControls), (std::vector<double>{1, 0.6, 0.6, 0.6, 0.6}));
  EXPECT_EQ(bottomLine(), offsetPart + "Toggle the FPS Counter");
  tap(BkKey::ESCAPE);
  EXPECT_EQ(menu->curSelected, 2) << "back lands on the category just left";
  EXPECT_EQ(alphas(*menu->grpControls), (std::vector<double>{0.6, 0.6, 1}));
  EXPECT_EQ(bottomLine(), offsetPart + "Please select a category");
  tap(BkKey::ENTER);
  EXPECT_EQ(rows().front(), "FPS Counter off") << "a second ENTER reopens it";

  tap(BkKey::ESCAPE);
  // Back landed on Misc, index 2, so two UPs reach Gameplay at 0.
  tap(BkKey::UP);
  tap(BkKey::UP);  // Gameplay, whose fourth entry holds a value
  tap(BkKey::ENTER);
  for (int i = 0; i < 3; ++i) tap(BkKey::DOWN);
  // rfind with position 0 can match only at the very start, which makes this a prefix test; the
  // other timing windows follow in the line.
  EXPECT_EQ(bottomLine().rfind("Safe Frames: 10 - SIK: 45ms", 0), 0u) << bottomLine();
}

TEST_F(OptionsMenuTest, AcceptingASwitchEntryRedrawsItsRowInPlace) {
  openCategory(0);
  tap(BkKey::DOWN);  // Upscroll
  tap(BkKey::ENTER);
  EXPECT_EQ(SaveValue::get("downscroll").toString(), "true");
  EXPECT_EQ(rows()[1], "Downscroll");
  // Nine rows as before, so the changed row replaced the old one and was not added to the list.
  EXPECT_EQ(rows().size(), 9u);
  tap(BkKey::ENTER);
  EXPECT_EQ(rows()[1], "Upscroll");
  EXPECT_EQ(SaveValue::get("downscroll").toString(), "false");
}

TEST_F(OptionsMenuTest, ValueEntriesStepOncePerPressOrEveryFrameWithShift) {
  openCategory(0);
  for (int i = 0; i < 5; ++i) tap(BkKey::DOWN);  // Scroll Speed
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1 - Description - Change your scroll speed (1 = Chart dependent)");
  // RIGHT stays down for three frames but was pressed once, so the speed goes from 1 to 1.1 only.
  step({BkKey::RIGHT});
  step({BkKey::RIGHT});
  step({BkKey::RIGHT});
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1.1 - Description - Change your scroll speed (1 = Chart dependent)");
  // Lets go of RIGHT while SHIFT goes down. The five frames that follow each add a tenth, from 1.1
  // to 1.6.
  step({BkKey::SHIFT});
  for (int i = 0; i < 5; ++i) step({BkKey::SHIFT, BkKey::RIGHT});
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1.6 - Description - Change your scroll speed (1 = Chart dependent)");
  step();
  EXPECT_EQ(SaveValue::number("offset"), 0) << "a value entry's keys do not move the offset";
}

TEST_F(OptionsMenuTest, OffsetMovesEveryHeldFrameOrOncePerPressWithShiftAndResets) {
  // Here the roles are reversed: without SHIFT each held frame adds 0.1, so three frames give 0.3.
  // The comparison is a near one because summed tenths are not exact in a double.
  for (int i = 0; i < 3; ++i) step({BkKey::RIGHT});
  EXPECT_NEAR(SaveValue::number("offset"), 0.3, 1e-9);
  step();
  step({BkKey::SHIFT});
  // Four held frames with SHIFT count as one press, from 0.3 to 0.2.
  for (int i = 0; i < 4; ++i) step({BkKey::SHIFT, BkKey::LEFT});
  EXPECT_NEAR(SaveValue::number("offset"), 0.2, 1e-9);
  // Both directions are down in one frame. The result is 0.3, so the left step is not taken as
  // well; it would have cancelled the right one.
  step({BkKey::LEFT, BkKey::RIGHT});
  EXPECT_NEAR(SaveValue::number("offset"), 0.3, 1e-9) << "one step a frame, right first";

  openCategory(1);  // an accept-only entry shows the offset line at once
  step({BkKey::RIGHT});
  EXPECT_EQ(bottomLine(),
            "Offset (Left, Right, Shift for slow): 0.4 - Description - Toggle stage distractions that can hinder your "
            "gameplay.");
  // The step inside tap also lets go of RIGHT, which was still held, so it cannot move the offset
  // again after the reset.
  tap(BkKey::R);
  EXPECT_EQ(SaveValue::number("offset"), 0);
}

TEST_F(OptionsMenuTest, TheSaveIsWrittenOnChangesAndOnLeavingNotOnIdleFrames) {
  // Set straight in the live data, with no menu action behind it. Its value in the file therefore
  // tells whether the whole save has been written since.
  VestoEngineData::data().set("probe", 1);  // only a write of the whole save stores it
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(stored("probe"), "null") << "idle frames write nothing";
  openCategory(0);
  EXPECT_EQ(stored("probe"), "null") << "opening a category changes no setting";
  tap(BkKey::DOWN);
  tap(BkKey::ENTER);
  EXPECT_EQ(stored("downscroll"), "true");
  EXPECT_EQ(stored("probe"), "1");

  // A fresh value, since the old one is already on disk and could not reveal another write.
  VestoEngineData::data().set("probe", 2);
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(stored("probe"), "1");
  menu->destroy();
  // TearDown skips a null menu, so it is not destroyed twice.
  menu = nullptr;
  EXPECT_EQ(stored("probe"), "2") << "leaving writes what is pending";
}

TEST_F(OptionsMenuTest, TheKeyBindingMenuHoldsTheMenusInputUntilItCloses) {
  openCategory(0);
  tap(BkKey::ENTER);  // Key Bindings
  ASSERT_TRUE(menu->subState);
  EXPECT_FALSE(menu->acceptInput);
  tap(BkKey::DOWN);  // moves the key-binding menu, not the options menu
  EXPECT_EQ(menu->curSelected, 0);
  // The cast is unchecked and holds because Key Bindings was the entry accepted. The reference
  // keeps the sub-state alive after the menu lets go of it.
  auto bindings = rt::Ref<KeyBindMenu>(static_cast<KeyBindMenu*>(menu->subState.get()));
  EXPECT_EQ(bindings->curSelected, 1);
  tap(BkKey::ESCAPE);
  EXPECT_TRUE(menu->acceptInput);
  EXPECT_TRUE(menu->isCat) << "ESCAPE went to the key-binding menu only";
}

// The same menus from a pad alone: the d-pad moves and changes values, A
// accepts, B goes back; the key-binding menu shows the pad's binds and a
// pad can leave it.
class OptionsMenuPadTest : public OptionsMenuTest {
 protected:
  // Raw ids of a pad in the platform's controller layout.
  static constexpr int A = 6, B = 7, UP = 17, DOWN = 18, LEFT = 19, RIGHT = 20;

  void SetUp() override {
    OptionsMenuTest::SetUp();
    pad = rt::make<host::GameInputDevice>("Xbox 360 Controller", 21);
    host::GameInput::shared()->addDevice(pad);
    // A pad that is not recognised would make every later tap do nothing, so set-up stops here.
    ASSERT_EQ(brindlekit::BkG::gamepads->get_numActiveGamepads(), 1);
  }
  // The input object is shared beyond this fixture, so a pad left in it would still be there for
  // the next test.
  void TearDown() override {
    host::GameInput::shared()->removeDevice(pad.get());
    OptionsMenuTest::TearDown();
  }
  void padTap(int raw) {
    pad->setValue(raw, 1);
    padStep();
    pad->setValue(raw, 0);
    padStep();
  }
  // The pads are read before the menu's frame, so the menu sees a changed button in the same step.
  // step() without keys keeps the keyboard silent.
  void padStep() {
    brindlekit::BkG::gamepads->update();
    step();
  }

  rt::Ref<host::GameInputDevice> pad;
};

TEST_F(OptionsMenuPadTest, ThePadMovesAcceptsChangesValuesAndGoesBack) {
  padTap(DOWN);
  EXPECT_EQ(menu->curSelected, 1);
  padTap(UP);
  padTap(A);  // Gameplay
  ASSERT_TRUE(menu->isCat);
  for (int i = 0; i < 5; ++i) padTap(DOWN);  // Scroll Speed
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1 - Description - Change your scroll speed (1 = Chart dependent)");
  padTap(RIGHT);
  padTap(RIGHT);
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1.2 - Description - Change your scroll speed (1 = Chart dependent)");
  // Four frames with LEFT down are one press, so 1.2 drops to 1.1 and not to 0.8.
  pad->setValue(LEFT, 1);  // held: one step per press
  for (int i = 0; i < 4; ++i) padStep();
  pad->setValue(LEFT, 0);
  padStep();
  EXPECT_EQ(bottomLine(), "Current Scroll Speed: 1.1 - Description - Change your scroll speed (1 = Chart dependent)");
  padTap(B);
  EXPECT_FALSE(menu->isCat);
}

TEST_F(OptionsMenuPadTest, TheKeyBindingMenuShowsThePadsBindsAndThePadLeavesIt) {
  padTap(A);  // Gameplay
  padTap(A);  // Key Bindings
  ASSERT_TRUE(menu->subState);
  auto bindings = rt::Ref<KeyBindMenu>(static_cast<KeyBindMenu*>(menu->subState.get()));
  const std::string shown = bindings->keyTextDisplay->text;
  EXPECT_NE(shown.find("LEFT: A / LEFT ARROW / PAD DPAD_LEFT"), std::string::npos) << shown;
  EXPECT_NE(shown.find("RIGHT: D / RIGHT ARROW / PAD DPAD_RIGHT"), std::string::npos) << shown;
  padTap(DOWN);
  EXPECT_EQ(bindings->curSelected, 1);
  const std::string moved = bindings->keyTextDisplay->text;
  EXPECT_NE(moved.find("> DOWN"), std::string::npos) << "the marker moved with the pad: " << moved;
  // The first marker in the text is the one before DOWN, so none is left on the LEFT line above
  // it.
  EXPECT_EQ(moved.find("> "), moved.find("> DOWN")) << moved;
  EXPECT_EQ(menu->curSelected, 0) << "the options menu waits";
  padTap(B);
  EXPECT_TRUE(menu->acceptInput);
  // Still readable after closing, because `bindings` holds its own reference.
  EXPECT_EQ(bindings->state, "exiting");
}

}  // namespace
}  // namespace beatwick::test
