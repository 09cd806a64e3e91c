// A song played with a pad alone (one SDL makes without hardware), through
// the player's default pad binds: the d-pad and the left stick hit notes,
// START pauses and resumes (not once the offset changed), Y resets. Pads
// plugged in and pulled out mid-song work at once and change nothing for the
// keyboard; of two pads, either plays.
#include <filesystem>
#include <memory>

#include "brindlekit/input/gamepad/BkGamepadManager.h"
#include "source/play/PauseSubState.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "host/Application.h"
#include "tests/host/VirtualPad.h"
#include "tests/source/play/PlayTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;
namespace pad = hosttest::pad;

class GamepadPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    app = rt::make<host::Application>(options);
  }
  void TearDown() override {
    pads.clear();
    app->pumpEvents();
    PlayTest::TearDown();
    app = nullptr;
  }
  hosttest::VirtualPad& plug(const std::string& name) {
    pads.push_back(std::make_unique<hosttest::VirtualPad>(name));
    app->pumpEvents();
    return *pads.back();
  }
  // The platform's events and the pads' state, then one step.
  void padStep() {
    app->pumpEvents();
    step();
  }
  void padRunTo(double position) {
    while (Conductor::songPosition < position) padStep();
  }
  // Holds the button for one step so it is judged at `time`, then lets go.
  void padPressAt(hosttest::VirtualPad& device, double time, int button) {
    padRunTo(time - kStepMs);
    device.setButton(button, true);
    padStep();
    device.setButton(button, false);
    padStep();
  }

  rt::Ref<host::Application> app;
  std::vector<std::unique_ptr<hosttest::VirtualPad>> pads;
};

TEST_F(GamepadPlayTest, ASongPlayedWithThePadAlone) {
  hosttest::VirtualPad& device = plug("Wireless Controller");
  PlayerSettings::init();  // what the title screen does on its way in
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 1}, {2200, 2}, {2800, 3}, {3400, 2}}});
  start(chart);
  padPressAt(device, 1000, pad::DPAD_LEFT);
  padPressAt(device, 1600, pad::DPAD_DOWN);
  padPressAt(device, 2200, pad::DPAD_UP);
  padPressAt(device, 2800, pad::DPAD_RIGHT);
  // The left stick's up direction is bound to UP as well.
  padRunTo(3400 - kStepMs);
  device.setAxis(pad::LEFT_Y, -1);
  padStep();
  device.setAxis(pad::LEFT_Y, 0);
  padStep();
  padRunTo(3800);
  EXPECT_EQ(PlayState::sicks, 5);
  EXPECT_EQ(PlayState::misses, 0);
  EXPECT_EQ(play->combo, 5);
}

TEST_F(GamepadPlayTest, PadsComingAndGoingMidSongLeaveTheKeyboardWorking) {
  hosttest::VirtualPad& first = plug("Xbox 360 Controller");
  PlayerSettings::init();
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 1}, {2200, 2}, {2800, 3}}});
  start(chart);
  first.setButton(pad::DPAD_LEFT, true);  // held while it is pulled out
  padStep();
  pads.front().reset();
  padStep();
  EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 0);
  EXPECT_FALSE(PlayerSettings::player1->controls->LEFT()) << "nothing stays held";
  plug("Pro Controller");
  padStep();
  EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 1);
  padRunTo(1000 - kStepMs);
  press(BkKey::LEFT);
  padStep();
  release(BkKey::LEFT);
  padRunTo(1600 - kStepMs);
  // The new pad took the freed slot, which the player's binds follow.
  pads.back()->setButton(pad::DPAD_DOWN, true);
  padStep();
  pads.back()->setButton(pad::DPAD_DOWN, false);
  padStep();
  EXPECT_EQ(PlayState::sicks, 2);
  pads.clear();
  padStep();
  padRunTo(2200 - kStepMs);
  press(BkKey::UP);
  padStep();
  release(BkKey::UP);
  padStep();
  EXPECT_EQ(PlayState::sicks, 3);
}

TEST_F(GamepadPlayTest, APadPluggedInMidSongHitsNotesAtOnce) {
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 3}}});
  start(chart);  // no pad when play starts
  padRunTo(500);
  hosttest::VirtualPad& device = plug("Logitech F310 Gamepad (XInput)");
  padPressAt(device, 1000, pad::DPAD_LEFT);
  padPressAt(device, 1600, pad::DPAD_RIGHT);
  padRunTo(1900);
  EXPECT_EQ(PlayState::sicks, 2);
  EXPECT_EQ(PlayState::misses, 0);
}

TEST_F(GamepadPlayTest, OfTwoPadsEitherPlaysAndTheSecondGoesOnWithoutTheFirst) {
  hosttest::VirtualPad& first = plug("PS4 Controller");
  hosttest::VirtualPad& second = plug("Nintendo Switch Pro Controller");
  PlayerSettings::init();
  auto chart = makeChart("Wobbet", 100, {{{1000, 0}, {1600, 1}, {2200, 2}}});
  start(chart);
  padPressAt(first, 1000, pad::DPAD_LEFT);
  padPressAt(second, 1600, pad::DPAD_DOWN);
  pads.front().reset();  // the first pad goes mid-song
  padStep();
  EXPECT_EQ(BkG::gamepads->get_numActiveGamepads(), 1);
  padPressAt(second, 2200, pad::DPAD_UP);
  padRunTo(2500);
  EXPECT_EQ(PlayState::sicks, 3);
  EXPECT_EQ(PlayState::misses, 0);
}

TEST_F(GamepadPlayTest, StartPausesAndResumesAndYResets) {
  PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<PauseSubState>(x, y);
  };
  hosttest::VirtualPad& device = plug("Xbox Series X Controller");
  PlayerSettings::init();
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  padRunTo(300);
  device.setButton(pad::START, true);
  padStep();
  padStep();
  ASSERT_TRUE(play->paused);
  ASSERT_NE(dynamic_cast<PauseSubState*>(play->subState.get()), nullptr);
  const double clock = Conductor::songPosition;
  for (int i = 0; i < 30; ++i) padStep();  // START still held: the menu stays
  EXPECT_TRUE(play->paused);
  EXPECT_EQ(Conductor::songPosition, clock) << "the clock stands while paused";
  device.setButton(pad::START, false);
  padStep();
  device.setButton(pad::START, true);
  padStep();
  device.setButton(pad::START, false);
  padStep();
  EXPECT_FALSE(play->paused) << "START again resumes";
  EXPECT_EQ(play->subState, nullptr);
  const double resumed = Conductor::songPosition;
  for (int i = 0; i < 5; ++i) padStep();
  EXPECT_FALSE(play->paused) << "and does not pause again";
  EXPECT_GT(Conductor::songPosition, resumed) << "the clock runs again";

  // Y is the pad's reset: with the reset setting on, the song is lost.
  bool died = false;
  PlayScreens::gameOver = [&died](double, double) -> rt::Ref<brindlekit::BkSubState> {
    died = true;
    return rt::make<brindlekit::BkSubState>();
  };
  brindlekit::BkG::save->data->set("resetButton", rt::Dynamic(true));
  device.setButton(pad::Y, true);
  padStep();
  device.setButton(pad::Y, false);
  padStep();
  EXPECT_TRUE(died);
}

// After an offset change the menu has no Resume (the offset needs the song
// started again): START does not resume it either.
TEST_F(GamepadPlayTest, StartResumesNoSongWhoseOffsetChanged) {
  PlayScreens::pauseMenu = [](double x, double y) -> rt::Ref<brindlekit::BkSubState> {
    return rt::make<PauseSubState>(x, y);
  };
  std::filesystem::create_directories(scratch.path() / "assets/data/wobbet");  // for the offset's marker file
  hosttest::VirtualPad& device = plug("Xbox Series X Controller");
  PlayerSettings::init();
  start(makeChart("Wobbet", 100, {{{3000, 0}}}));
  padRunTo(300);
  device.setButton(pad::START, true);
  padStep();
  padStep();
  device.setButton(pad::START, false);
  padStep();
  auto* menu = dynamic_cast<PauseSubState*>(play->subState.get());
  ASSERT_NE(menu, nullptr);
  device.setButton(pad::DPAD_LEFT, true);
  padStep();
  device.setButton(pad::DPAD_LEFT, false);
  padStep();
  ASSERT_EQ(menu->menuItems, (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  device.setButton(pad::START, true);
  padStep();
  device.setButton(pad::START, false);
  padStep();
  EXPECT_TRUE(play->paused);
  EXPECT_EQ(play->subState.get(), menu);
}

}  // namespace
}  // namespace beatwick::test
