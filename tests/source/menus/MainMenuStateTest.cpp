// The main menu: the fly-in that gates the selection, wrap-around, the
// accept flow with and without flashing, input ignored after accepting, the
// camera lerp from the frame-rate cap, the music raise and the version line.
#include <gtest/gtest.h>

#include "tests/source/menus/MenuTestSupport.h"
#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/animation/BkAnimation.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/effects/BkFlicker.h"
#include "brindlekit/input/keyboard/BkKey.h"
#include "brindlekit/input/keyboard/BkKeyboard.h"
#include "brindlekit/system/BkSound.h"
#include "brindlekit/system/frontEnds/SoundFrontEnd.h"
#include "brindlekit/util/BkSave.h"
#include "brindlekit/addons/transition/TransitionData.h"
#include "display/events/KeyboardEvent.h"
#include "source/menus/FreeplayState.h"
#include "source/shell/Main.h"
#include "source/options/OptionsMenu.h"
#include "source/menus/StoryMenuState.h"

namespace beatwick::test {
namespace {

using brindlekit::BkG;
using brindlekit::BkKey;

// Runs the main menu on the headless game and checks what it shows after a given number of 1/120 s
// steps. The fixture's enter() picks between a first visit, where the entries fly in, and a later
// one, where the selection works at once. It sets the menu's statics and the saved settings before
// start(), because the menu is created in the step that start() runs. The tests then tap keys and
// read the selection, the playing animations, the camera and the requested screen.
class MainMenuStateTest : public MenuTest {
 protected:
  rt::Ref<MainMenuState> enter(bool firstStart, bool flashing = true, double fpsCap = 120) {
    MainMenuState::firstStart = firstStart;
    // A later visit has its fly-in behind it; without this flag the selection would stay locked
    // and the key taps would be ignored.
    if (!firstStart) MainMenuState::finishedFunnyMove = true;
    settings = {{"flashing", flashing}, {"fpsCap", fpsCap}};
    auto menu = rt::make<MainMenuState>();
    start(menu, atlasFiles(MainMenuState::ATLAS, {"story mode basic", "story mode white", "freeplay basic",
                                                   "freeplay white", "options basic", "options white"}));
    return menu;
  }
  static std::string playing(brindlekit::BkSprite* item) {
    const auto& anim = item->animation->get_curAnim();
    // Gives an empty string when nothing is playing, so a comparison fails with a readable list
    // instead of crashing.
    return anim && anim->name ? *anim->name : std::string();
  }
  static std::vector<std::string> shown(const MainMenuState& menu) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < menu.menuItems->length; ++i) names.push_back(playing(menu.menuItems->at(i)));
    return names;
  }
};

TEST_F(MainMenuStateTest, FirstVisitFliesInBeforeTheSelectionMoves) {
  auto menu = enter(true);
  EXPECT_FALSE(MainMenuState::firstStart);
  // Well below the 720 pixel high stage, so the entries start out of sight.
  EXPECT_GT(menu->menuItems->at(0)->y, 1100);
  // During the first second the selection cannot move and nothing is lit.
  seconds(0.3);
  tap(BkKey::DOWN);
  tap(BkKey::DOWN);
  EXPECT_EQ(menu->curSelected, 0);
  EXPECT_EQ(shown(*menu), (std::vector<std::string>{"idle", "idle", "idle"}));
  // Together with the 36 steps and two taps above this makes 136 steps, about 1.13 seconds, just
  // past the second in which the selection is locked.
  seconds(0.8);
  EXPECT_TRUE(MainMenuState::finishedFunnyMove);
  EXPECT_EQ(shown(*menu), (std::vector<std::string>{"selected", "idle", "idle"}));
  seconds(0.6);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(menu->menuItems->at(i)->y, MainMenuState::restingY(i), 1e-9) << i;
    // Entries stay centred on the screen.
    EXPECT_NEAR(menu->menuItems->at(i)->x, (1280 - menu->menuItems->at(i)->width) / 2, 1e-9);
  }
  // The camera's target sits on the selected entry.
  auto midpoint = menu->menuItems->at(0)->getGraphicMidpoint();
  // The camera eases towards this point, so the test checks the target and not the camera's own
  // position.
  EXPECT_EQ(menu->camFollow->x, midpoint->x());
  EXPECT_EQ(menu->camFollow->y, midpoint->y());
}

TEST_F(MainMenuStateTest, SelectionWraps) {
  auto menu = enter(false);
  EXPECT_EQ(menu->menuItems->at(2)->y, 380);
  EXPECT_EQ(shown(*menu), (std::vector<std::string>{"selected", "idle", "idle"}));
  struct Move {
    int32_t key;
    int32_t selected;
  };
  for (const Move& move : {Move{BkKey::UP, 2}, Move{BkKey::DOWN, 0}, Move{BkKey::DOWN, 1}, Move{BkKey::DOWN, 2},
                           Move{BkKey::DOWN, 0}}) {
    tap(move.key);
    EXPECT_EQ(menu->curSelected, move.selected);
  }
  tap(BkKey::DOWN);
  EXPECT_EQ(shown(*menu), (std::vector<std::string>{"idle", "selected", "idle"}));
}

TEST_F(MainMenuStateTest, ATapShorterThanAStepMovesTheSelectionOnce) {
  auto menu = enter(false);
  // The key goes down and up through the keyboard's stage events half a
  // millisecond apart, both before the step that reads them.
  const auto keyEvent = [](bool down, double atMs) {
    display::KeyboardEvent event(down ? display::KeyboardEvent::KEY_DOWN : display::KeyboardEvent::KEY_UP, 0,
                                 static_cast<uint32_t>(BkKey::DOWN));
    // The two events are stamped 0.5 ms apart, but both arrive before the step, when the key is
    // already up again. The press must still be seen.
    event.timeMs = atMs;
    down ? BkG::keys->onKeyDown(event) : BkG::keys->onKeyUp(event);
  };
  // Three taps go once round the three entries: 1, 2 and back to 0.
  for (int32_t expected : {1, 2, 0}) {
    keyEvent(true, 1000);
    keyEvent(false, 1000.5);
    step();
    EXPECT_EQ(menu->curSelected, expected);
    step(3);
    EXPECT_EQ(menu->curSelected, expected) << "the tap counts once";
  }
}

TEST_F(MainMenuStateTest, AcceptOpensTheChosenScreen) {
  struct Case {
    bool flashing;
    int32_t downs;
    const char* opens;
  };
  for (const Case& c : {Case{true, 0, "story"}, Case{false, 1, "freeplay"}, Case{true, 2, "options"}}) {
    SCOPED_TRACE(c.flashing);
    // A 0.7 second fade-out keeps the menu current after it has asked for the next screen, which
    // gives the checks below time to look at it while leaving.
    brindlekit::BkTransitionableState::defaultTransOut =
        rt::make<brindlekit::TransitionData>(std::string("fade"), 0xFF000000u, 0.7);
    auto menu = enter(false, c.flashing);
    for (int32_t i = 0; i < c.downs; ++i) tap(BkKey::DOWN);
    tap(BkKey::ENTER);
    EXPECT_TRUE(menu->selectedSomethin);
    // Held by reference so that both sprites can still be read after the menu lets go of them.
    rt::Ref<brindlekit::BkSprite> chosen(menu->menuItems->at(c.downs));
    // Some entry that was not chosen: the first when the last was picked, otherwise the last.
    rt::Ref<brindlekit::BkSprite> other(menu->menuItems->at(c.downs == 2 ? 0 : 2));
    EXPECT_EQ(brindlekit::BkFlicker::isFlickering(menu->magenta.get()), c.flashing);
    EXPECT_EQ(brindlekit::BkFlicker::isFlickering(chosen.get()), c.flashing);
    // Input is ignored from now on, BACK included.
    tap(BkKey::ESCAPE);
    tap(BkKey::UP);
    EXPECT_EQ(menu->curSelected, c.downs);
    // Counted from the step that accepts, this is 1 + 4 + 108 = 113 steps, about 0.94 seconds, so
    // the one second wait is not over. The next 18 steps pass it.
    seconds(0.9);
    EXPECT_FALSE(menu->_exiting);
    // After one second the chosen screen is asked for; the fade-out holds it.
    seconds(0.15);
    EXPECT_TRUE(menu->_exiting);
    // With flashing the chosen entry ends its flicker hidden; without, it is never hidden.
    EXPECT_EQ(chosen->visible, !c.flashing);
    seconds(0.3);
    EXPECT_FALSE(other->alive);
    // Now 227 steps, about 1.89 seconds, after accepting: beyond the one second wait plus the 0.7
    // second fade, so the new screen is current.
    seconds(0.5);
    const std::string opened = dynamic_cast<StoryMenuState*>(current())  ? "story"
                               : dynamic_cast<FreeplayState*>(current()) ? "freeplay"
                               : dynamic_cast<OptionsMenu*>(current())   ? "options"
                                                                         : "";
    EXPECT_EQ(opened, c.opens);
  }
}

TEST_F(MainMenuStateTest, BackReturnsToTheTitle) {
  enter(false);
  tap(BkKey::ESCAPE);
  // Looks at the requested screen, so the test need not wait for the switch to finish.
  EXPECT_NE(dynamic_cast<TitleState*>(requested()), nullptr);
}

TEST_F(MainMenuStateTest, CameraLerpFollowsTheFrameRateCap) {
  // (The engine keeps a follow lerp at or below 60 / its update rate, 0.5.)
  for (double cap : {120.0, 144.0, 240.0}) {
    enter(false, true, cap);
    // The lerp shrinks as the cap grows: 0.3 at 120, 0.25 at 144 and 0.15 at 240.
    EXPECT_NEAR(BkG::camera->followLerp, 0.6 * 60 / cap, 1e-12);
  }
  // Asked of the function directly, since 0.6 is above the 0.5 the engine would let the camera
  // keep.
  EXPECT_EQ(MainMenuState::followLerp(60), 0.6);
}

TEST_F(MainMenuStateTest, MusicIsRaisedTo80Percent) {
  enter(false);
  ASSERT_NE(BkG::sound->music, nullptr);
  // The volume rises by 0.5 a second, so 12 steps bring 0.7 to about 0.75 and 0.8 is reached after
  // about 24.
  BkG::sound->music->set_volume(0.7);
  seconds(0.1);
  EXPECT_LT(BkG::sound->music->get_volume(), 0.8);
  seconds(0.15);
  const double settled = BkG::sound->music->get_volume();
  EXPECT_GE(settled, 0.8);
  // The raise stops once 0.8 is reached, so it can overshoot by at most one step's worth, 0.5 /
  // 120.
  EXPECT_LT(settled, 0.8 + 0.5 / 120 + 1e-9);
  seconds(0.5);
  EXPECT_EQ(BkG::sound->music->get_volume(), settled);
  // A volume already above 0.8 is left alone, not pulled down.
  BkG::sound->music->set_volume(1);
  seconds(0.2);
  EXPECT_EQ(BkG::sound->music->get_volume(), 1);
}

TEST_F(MainMenuStateTest, VersionLine) {
  // The fixture's menu reset does not cover this flag, so the test puts it back itself.
  const bool saved = Main::watermarks;
  struct Case {
    bool watermark;
    const char* line;
  };
  for (const Case& c : {Case{true, "0.2.7.1 BWK - 1.5.2 Vesto Engine"}, Case{false, "0.2.7.1"}}) {
    // The settings pass takes the flag from the save's "watermark".
    settings = {{"watermark", c.watermark}};
    auto menu = rt::make<MainMenuState>();
    start(menu);
    EXPECT_EQ(MainMenuState::versionLine(), c.line);
    EXPECT_EQ(menu->versionShit->text, c.line);
    // 18 pixels above the bottom of the 720 pixel stage.
    EXPECT_EQ(menu->versionShit->y, 702);
  }
  Main::watermarks = saved;
}

}  // namespace
}  // namespace beatwick::test
