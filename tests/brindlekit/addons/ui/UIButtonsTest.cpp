// The toolkit buttons in a running game: real mouse events reach them through
// the platform, and their reports reach the open UI screen.
#include <gtest/gtest.h>

#include <functional>

#include "brindlekit/BkG.h"
#include "brindlekit/BkSubState.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/addons/ui/BorderDef.h"
#include "brindlekit/addons/ui/ButtonLabelStyle.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/ThrownMessage.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Events = std::vector<std::string>;

// Puts buttons on a live screen, drives them by pointer events or by calling their handlers, and
// reads what was reported from the watcher. A report is a line with the event, the widget's name,
// its data and its params. Reading the reports also empties them, so each check sees only what
// came since the last one. Tests of graphics and sizes mostly make a button off the screen and
// destroy it themselves.
TEST_F(UIScreenTest, TextButtonReportsOverDownClickWithItsParams) {
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("OK")), "ok");
  button->params = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic(7)});
  EXPECT_EQ(button->get_width(), 80);
  EXPECT_EQ(button->get_height(), 20);
  click(120, 110);
  // After the release the pointer is still over it: highlighted again.
  EXPECT_EQ(watcher->take(), (Events{"over_button ok null [7]", "down_button ok null [7]", "click_button ok null [7]",
                                     "over_button ok null [7]"}));
  push(motion(400, 400));
  frame();
  EXPECT_EQ(watcher->take(), (Events{"out_button ok null [7]"}));
}

TEST_F(UIScreenTest, NothingIsSentWhileBroadcastIsOffButTheClickStillCounts) {
  int clicks = 0;
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("OK"), [&] { ++clicks; }), "ok");
  // Silences only the reports to the screen; the button's own callback does not pass through them
  // and still runs once.
  button->broadcastToBkUI = false;
  click(120, 110);
  EXPECT_TRUE(watcher->take().empty());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIScreenTest, EventsWhileAPlainSubStateIsOnTopReachNobody) {
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("OK")), "ok");
  watcher->openSubState(rt::make<BkSubState>());
  // The sub-state is opened during an update, so a frame has to pass before the event is sent.
  frame();
  button->forceStateHandler(BkUITypedButton::CLICK_EVENT);
  EXPECT_TRUE(watcher->take().empty());
  // The topmost state is no UI state, so there is no receiver, although the watcher is still open
  // beneath it.
  EXPECT_EQ(BkUI::getLeafUIState(), nullptr);
}

TEST_F(UIScreenTest, ToggleButtonFlipsBeforeItsClickIsReported) {
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("T")), "t");
  // The last argument asks for a toggle button, whose strip has six frames, three for each toggle
  // state, where a plain one has three.
  button->loadGraphicSlice9(nullptr, 80, 20, nullptr, 0, -1, true);
  bool seenInCallback = false;
  // Notes the toggle state at the moment of the call, which a check after the click could not tell
  // from a later flip.
  button->onUp->callback = [&] { seenInCallback = button->toggled; };
  click(120, 110);
  EXPECT_TRUE(button->toggled);
  EXPECT_TRUE(seenInCallback);
  // Leaves the button, so that its animation is the normal one and not the highlighted one.
  push(motion(400, 400));
  frame();
  ASSERT_TRUE(button->animation->get_name());
  EXPECT_EQ(*button->animation->get_name(), "normal_toggled");
  EXPECT_EQ(button->numFrames, 6);
}

TEST_F(UIScreenTest, SkippedButtonIgnoresThePointerButNotCode) {
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("OK")), "ok");
  button->set_skipButtonUpdate(true);
  click(120, 110);
  EXPECT_TRUE(watcher->take().empty());
  button->forceStateHandler("click_button");
  // A name that is no event is passed over without a report, so the list below has one entry only.
  button->forceStateHandler("no_such_event");
  EXPECT_EQ(watcher->take(), (Events{"click_button ok null null"}));
}

TEST_F(UIScreenTest, DefaultSliceGraphicIsCachedUnderAKeyOfEveryInput) {
  auto button = rt::make<BkUITypedButton>();
  button->loadGraphicSlice9();
  const std::string key =
      "[brindlekit/brindlekit-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_final=80x20_fi=[0,1,2]_all_multiframe";
  ASSERT_TRUE(button->graphic);
  EXPECT_EQ(button->graphic->key.value_or(""), key);
  EXPECT_EQ(button->graphic->bitmap->width(), 80);
  // Three states of 20 pixels each, one above the other.
  EXPECT_EQ(button->graphic->bitmap->height(), 60);
  // The frames cut on the way are gone again; the strip stays for others.
  EXPECT_FALSE(BkG::bitmap->checkCache(
      "[brindlekit/brindlekit-ui/img/button.png]_slice9=[[6,6,11,11]]_src=18x18_all_multiframe{x:0y:18w:18h:18}"));
  auto second = rt::make<BkUITypedButton>();
  second->loadGraphicSlice9();
  // Equal inputs give an equal key, so the second button gets the very same graphic object and not
  // a second copy.
  EXPECT_EQ(second->graphic, button->graphic);
  button->destroy();
  second->destroy();
}

TEST_F(UIScreenTest, FrameIndexListsAreCompletedAndClamped) {
  struct Case {
    std::vector<int32_t> given;
    bool toggle;
    std::string expected;
  };
  // A missing entry i becomes i - 1, but not below 0, so {2} is filled up with 0 and 1. Given
  // entries are held within 0 to 5: 9 becomes 5 and -4 becomes 0, even for a plain button. A
  // toggle button's list has six entries.
  const std::vector<Case> cases = {{{2}, false, "[2,0,1]"},
                                   {{9, -4}, false, "[5,0,1]"},
                                   {{}, true, "[0,0,1,2,3,4]"}};
  for (const Case& c : cases) {
    auto button = rt::make<BkUITypedButton>();
    button->loadGraphicSlice9(nullptr, 80, 20, nullptr, 0, -1, c.toggle, 0, 0, &c.given);
    EXPECT_EQ(BkUITypedButton::textOf(&*button->_frame_indeces), c.expected);
    button->destroy();
  }
}

TEST_F(UIScreenTest, OneAssetWithoutSourceSizeIsAnError) {
  auto button = rt::make<BkUITypedButton>();
  const BkUITypedButton::Assets assets = {rt::Dynamic("brindlekit/brindlekit-ui/img/button.png")};
  // A single asset has to hold all the states, and without the size of one of them it cannot be
  // cut up.
  EXPECT_EQ(testing::thrownBy([&] { button->loadGraphicSlice9(&assets); }), BkUITypedButton::AMBIGUOUS_SOURCE_ERROR);
  button->destroy();
}

TEST_F(UIScreenTest, EmptyFirstAssetGivesAClearButton) {
  auto button = rt::make<BkUITypedButton>();
  const BkUITypedButton::Assets assets = {rt::Dynamic(""), rt::Dynamic(""), rt::Dynamic("")};
  button->loadGraphicSlice9(&assets, 40, 10);
  EXPECT_TRUE(button->_no_graphic);
  // Three frames of height 10; the pixel read next, at y 15, lies in the middle one, and its top
  // eight bits are the alpha.
  EXPECT_EQ(button->graphic->bitmap->height(), 30);
  EXPECT_EQ(button->graphic->bitmap->getPixel32(20, 15) >> 24, 0u);
  button->destroy();
}

TEST_F(UIScreenTest, ResizeKeepsTheAnchorAndTreatsBadSizesAsDefault) {
  auto button = rt::make<BkUIButton>(100, 100, std::string("OK"));
  // The point (1, 1) holds the lower right corner still. That corner is at 100 + 80 = 180 and 100
  // + 20 = 120, so a size of 100 by 30 moves the button to 180 - 100 = 80 and 120 - 30 = 90.
  button->resize_point = BkPoint::get(1, 1);
  button->resize(100, 30);
  EXPECT_EQ(button->x, 80);
  EXPECT_EQ(button->y, 90);
  button->resize_point = nullptr;
  // NaN is listed on its own because it compares false with everything, so a test for "zero or
  // less" would let it through.
  for (double bad : {0.0, -5.0, std::nan("")}) {
    button->resize(bad, bad);
    EXPECT_EQ(button->get_width(), 80);
    EXPECT_EQ(button->get_height(), 20);
  }
  button->destroy();
}

TEST_F(UIScreenTest, SpriteButtonCentresAGroupLabel) {
  auto icon = rt::make<BkSpriteGroup>();
  auto small = rt::make<BkSprite>();
  small->makeGraphic(10, 10);
  auto wide = rt::make<BkSprite>();
  wide->makeGraphic(30, 20);
  icon->add(small);
  icon->add(wide);
  auto button = rt::make<BkUISpriteButton>(0, 0, icon);
  button->autoCenterLabel();
  // The members' own coordinates, centred in the 30 × 20 box of the widest and tallest.
  EXPECT_EQ(small->x, 10);
  // Half of what the box leaves over: (20 - 10) / 2 = 5 down and (30 - 10) / 2 = 10 across. The
  // wide sprite fills the box and stays at 0.
  EXPECT_EQ(small->y, 5);
  EXPECT_EQ(wide->x, 0);
  EXPECT_EQ(wide->y, 0);
  button->destroy();
}

TEST_F(UIScreenTest, TextButtonLabelStylesFollowTheStatesAndAreCopied) {
  auto button = put(rt::make<BkUIButton>(100, 100, std::string("OK")), "ok");
  auto red = rt::make<ButtonLabelStyle>(nullptr, std::nullopt, 0xFF0000u,
                                        rt::make<BorderDef>(BkTextBorderStyle::OUTLINE, 0x00FF00u, 2, 1));
  auto blue = rt::make<ButtonLabelStyle>(nullptr, std::nullopt, 0x0000FFu);
  // Has neither colour nor border: applying it sets the colour to 0 but leaves the border of the
  // style before it.
  auto colourless = rt::make<ButtonLabelStyle>();
  button->down_style = red;
  button->over_style = blue;
  rt::Ref<BkUIText> label = button->getLabel();
  ASSERT_TRUE(label);
  struct Step {
    const char* what;
    std::function<void()> act;
    uint32_t color;
    BkTextBorderStyle border;
  };
  // The steps run in order on one label, and the later rows expect what earlier ones left behind,
  // so they cannot be reordered or run alone.
  const Step steps[] = {
      {"over", [&] { button->onOverHandler(); }, 0x0000FF, BkTextBorderStyle::NONE},
      {"down", [&] { button->onDownHandler(); }, 0xFF0000, BkTextBorderStyle::OUTLINE},
      // No up style: the label keeps what the last style gave it.
      {"up", [&] { button->onUpHandler(); }, 0xFF0000, BkTextBorderStyle::OUTLINE},
      {"up, colourless", [&] { button->up_style = colourless; button->onOutHandler(); }, 0, BkTextBorderStyle::OUTLINE},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(label->color & 0xFFFFFF, step.color) << step.what;
    EXPECT_EQ(label->borderStyle, step.border) << step.what;
  }
  EXPECT_EQ(label->borderColor, 0x00FF00u);
  EXPECT_EQ(label->borderSize, 2);

  // A toggled button takes the toggle styles; the toggle flips before the
  // release's style is chosen.
  auto toggle = rt::make<BkUIButton>(0, 0, std::string("T"));
  toggle->has_toggle = true;
  toggle->up_style = blue;
  toggle->up_toggle_style = red;
  // The flip to toggled comes first, so this release already takes the red toggle style; the
  // second one flips back and takes the blue.
  toggle->onUpHandler();
  EXPECT_TRUE(toggle->toggled);
  EXPECT_EQ(toggle->getLabel()->color & 0xFFFFFF, 0xFF0000u);
  toggle->onUpHandler();
  EXPECT_EQ(toggle->getLabel()->color & 0xFFFFFF, 0x0000FFu);

  // copyStyle shares the six styles and takes the label's look.
  auto copy = rt::make<BkUIButton>(0, 0, std::string("copy"));
  // Changed on the label itself and in none of the styles, so the copy can get size 12 and the
  // right alignment only from the label.
  label->setFormat(std::nullopt, 12, 0x123456, std::string("right"));
  copy->copyStyle(*button);
  // The addresses are compared: both buttons now refer to one style object, so a change made to it
  // is seen by both.
  EXPECT_EQ(copy->down_style.get(), red.get());
  EXPECT_EQ(copy->over_style.get(), blue.get());
  EXPECT_EQ(copy->up_style.get(), colourless.get());
  EXPECT_EQ(copy->getLabel()->get_size(), 12);
  EXPECT_EQ(copy->getLabel()->get_alignment(), "right");
  // Reached by name too.
  EXPECT_EQ(rt::Reflect::field(rt::Dynamic(copy), "down_style").asInstance().get(), red.get());
}

}  // namespace
}  // namespace brindlekit::test
