// The menus driven by a pad alone (one SDL makes without hardware): START
// skips the intro and passes the title screen, then the main menu moves
// with the d-pad and accepts with A, the default pad binds of the player's
// controls, whether the pad was there before the title or came later.
#include <gtest/gtest.h>

#include <memory>

#include "brindlekit/BkG.h"
#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "host/Application.h"
#include "tests/host/VirtualPad.h"
#include "tests/source/menus/MenuTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
namespace pad = hosttest::pad;

class GamepadMenuTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
    plug();
  }
  void plug() {
    device = std::make_unique<hosttest::VirtualPad>("Xbox 360 Controller");
    app->pumpEvents();
  }
  void unplug() {
    device.reset();
    app->pumpEvents();
  }
  // Through the intro and the title with START, into the main menu.
  MainMenuState* startPassesTheTitle(TitleState& title) {
    padSeconds(1.05);  // the intro starts after a second
    padTap(pad::START);  // during the intro: skips it
    padSeconds(1.3);
    EXPECT_TRUE(title.skippedIntro);
    padTap(pad::START);
    EXPECT_TRUE(title.transitioning);
    padSeconds(2.8);
    auto* menu = dynamic_cast<MainMenuState*>(current());
    EXPECT_NE(menu, nullptr) << "START passed the title screen";
    padSeconds(1.5);  // the first visit's fly-in
    return menu;
  }
  static std::vector<TextFile> menuFiles() {
    std::vector<TextFile> files = atlasFiles(MainMenuState::ATLAS, {"story mode basic", "story mode white",
                                                                    "freeplay basic", "freeplay white",
                                                                    "options basic", "options white"});
    files.push_back({"assets/data/introText.txt", "first part--second part"});
    return files;
  }
  void TearDown() override {
    device.reset();
    app->pumpEvents();
    MenuTest::TearDown();
    app = nullptr;
  }
  // The platform's events and the pad's state, then one step.
  void padStep(int count = 1) {
    for (int i = 0; i < count; ++i) {
      app->pumpEvents();
      step();
    }
  }
  void padSeconds(double time) { padStep(static_cast<int>(time * 120 + 0.5)); }
  void padTap(int button) {
    device->setButton(button, true);
    padStep();
    device->setButton(button, false);
    padStep();
  }

  rt::Ref<host::Application> app;
  std::unique_ptr<hosttest::VirtualPad> device;
};

TEST_F(GamepadMenuTest, StartPassesTheTitleAndThePadDrivesTheMainMenu) {
  ASSERT_TRUE(device->attached());
  auto title = rt::make<TitleState>();
  start(title, menuFiles());
  ASSERT_EQ(BkG::gamepads->get_numActiveGamepads(), 1);
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1}))
      << "every pad is bound to the first player";
  MainMenuState* menu = startPassesTheTitle(*title);
  ASSERT_NE(menu, nullptr);
  padTap(pad::DPAD_DOWN);
  EXPECT_EQ(menu->curSelected, 1);
  device->setAxis(pad::LEFT_Y, -0.9);  // the stick moves the selection too
  padStep();
  device->setAxis(pad::LEFT_Y, 0);
  padStep();
  EXPECT_EQ(menu->curSelected, 0);
  padTap(pad::A);
  EXPECT_TRUE(menu->selectedSomethin);
}

TEST_F(GamepadMenuTest, TheTitleBindsEachPadOnceHoweverOftenItRuns) {
  std::vector<TextFile> files = {{"assets/data/introText.txt", "a--b"}};
  start(rt::make<TitleState>(), files);
  start(rt::make<TitleState>(), files);
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1}));
  const auto& inputs = PlayerSettings::player1->controls->getActionFromControl(Control::ACCEPT)->inputs;
  const auto padInputs = std::count_if(inputs.begin(), inputs.end(), [](const auto& input) {
    return input->device == brindlekit::BkInputDevice::GAMEPAD;
  });
  EXPECT_EQ(padInputs, 1);
}

TEST_F(GamepadMenuTest, OfTwoPadsTheFirstPassesTheTitleToo) {
  auto title = rt::make<TitleState>();
  start(title, menuFiles());
  hosttest::VirtualPad second("PS4 Controller");  // the pad connected last
  padStep();
  ASSERT_EQ(BkG::gamepads->get_numActiveGamepads(), 2);
  MainMenuState* menu = startPassesTheTitle(*title);  // START on the first pad
  ASSERT_NE(menu, nullptr);
  second.setButton(pad::DPAD_DOWN, true);
  padStep();
  second.setButton(pad::DPAD_DOWN, false);
  padStep();
  EXPECT_EQ(menu->curSelected, 1) << "and the second moves the menu";
}

TEST_F(GamepadMenuTest, APadPluggedInAfterTheTitleDrivesTheMainMenu) {
  unplug();
  auto title = rt::make<TitleState>();
  start(title, menuFiles());
  padSeconds(0.5);
  plug();
  MainMenuState* menu = startPassesTheTitle(*title);
  ASSERT_NE(menu, nullptr);
  padTap(pad::DPAD_DOWN);
  EXPECT_EQ(menu->curSelected, 1);
  unplug();  // and back in, between two moves
  padStep();
  plug();
  padTap(pad::DPAD_DOWN);
  EXPECT_EQ(menu->curSelected, 2);
  EXPECT_EQ(PlayerSettings::player1->controls->gamepadsAdded, (std::vector<int>{-1})) << "bound once";
}

}  // namespace
}  // namespace beatwick::test
