// One screen with one of each widget, driven by platform mouse and key events
// through a running game: the transcript of what each widget reported.
#include <gtest/gtest.h>

#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUIList.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Events = std::vector<std::string>;

// Puts real widgets on a screen and drives them from outside: a test builds one with put, queues
// pointer and key events, lets the game run, and then checks both the widget's own state and the
// lines the watcher collected. The watcher is shared by a whole test, and taking its lines empties
// it, so a test that compares a full transcript must not take or drop lines halfway. clickOn and
// leave cover the two pointer moves needed most, and leave also discards what was reported so far.
// Each test places its own widget and depends on no other test.
class UIWidgetScreenTest : public UIScreenTest {
 protected:
  // The sprite's x and y are used as screen coordinates and the offset counts from its top left
  // corner, so this suits widgets that are neither scrolled nor scaled.
  void clickOn(const BkSprite& sprite, double dx = 3, double dy = 3) {
    click(static_cast<int>(sprite.x + dx), static_cast<int>(sprite.y + dy));
  }
  // Moves the pointer to an empty corner, so hover reports end.
  void leave() {
    // The motion is only queued here; the frame has to run before the take, or the hover reports
    // would turn up in the next transcript.
    push(motion(1270, 710));
    frame();
    watcher->take();
  }
};

TEST_F(UIWidgetScreenTest, CheckBoxFlipsCallsBackAndReports) {
  int calls = 0;
  auto box = put(rt::make<BkUICheckBox>(20, 60, nullptr, nullptr, std::string("Sound"), 100, nullptr,
                                        [&] { ++calls; }),
                 "sound");
  // The 100 passed in comes back as 118, for the inner button and for max_width alike.
  EXPECT_EQ(box->button->get_width(), 118);
  EXPECT_EQ(box->max_width, 118);
  clickOn(*box);
  EXPECT_TRUE(box->checked);
  EXPECT_TRUE(box->mark->visible);
  EXPECT_EQ(calls, 1);
  // The inner button (unnamed) reports too; the box's own report comes after its callback.
  EXPECT_EQ(watcher->take(), (Events{"over_button ? null null", "down_button ? null null",
                                     "click_check_box sound true [{ name : checked, value : false }]",
                                     "click_button ? null null", "over_button ? null null"}));
  leave();
  // The second click unchecks the box and brings calls to 2. The third one, on the hidden box,
  // must add nothing, so 2 is also the final count.
  clickOn(*box);
  EXPECT_FALSE(box->checked);
  box->set_visible(false);
  leave();
  clickOn(*box);
  EXPECT_FALSE(box->checked);
  EXPECT_EQ(calls, 2);
}

TEST_F(UIWidgetScreenTest, RadioGroupSelectsOneAndReportsItsId) {
  std::vector<std::string> chosen;
  // The list of labels is empty, so each radio falls back to its id in angle brackets, which is
  // why the third one reads "<c>".
  auto group = put(rt::make<BkUIRadioGroup>(20, 100, std::vector<std::string>{"a", "b", "c"}, std::vector<std::string>{},
                                            [&](const std::optional<std::string>& id) { chosen.push_back(id.value_or("null")); }),
                   "radios");
  ASSERT_EQ(group->get_numRadios(), 3);
  EXPECT_EQ(group->getRadios()[1]->y - group->getRadios()[0]->y, 25);
  EXPECT_EQ(group->getRadios()[2]->get_text(), "<c>");
  // The first id counts as selected from the start although its radio is not checked: the two are
  // separate state until a click brings them together.
  EXPECT_EQ(group->get_selectedId().value_or(""), "a");
  EXPECT_FALSE(group->getRadios()[0]->checked);
  // Clicking the same radio twice calls back twice. The callback follows clicks, not changes of
  // the selection.
  for (int i = 0; i < 2; ++i) {
    clickOn(*group->getRadios()[1]->box);
    leave();
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"b", "b"}));
  EXPECT_TRUE(group->getRadios()[1]->checked);
  EXPECT_FALSE(group->getRadios()[0]->checked);
  // Switching the group off must stop its radios as well: the index stays at 1 and no third id is
  // recorded.
  group->set_clickable(false);
  clickOn(*group->getRadios()[2]->box);
  EXPECT_EQ(group->get_selectedIndex(), 1);
  EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(UIWidgetScreenTest, StepperButtonsAndTypingReportTheValue) {
  auto stepper = put(rt::make<BkUINumericStepper>(300, 20, 1, 9, 0, 10, 1), "speed");
  auto* field = dynamic_cast<BkUIInputText*>(stepper->text_field.get());
  ASSERT_TRUE(field);
  // From 9 the first click gives 10, and the second is held there by the maximum. The held click
  // still reports, so the transcript starts with two equal pairs.
  for (int i = 0; i < 2; ++i) {
    clickOn(*stepper->button_plus);
    // The pointer is moved away by hand because leave() would empty the watcher, and the
    // transcript at the end needs every line.
    push(motion(1270, 710));
    frame();
  }
  EXPECT_EQ(stepper->value, 10);
  clickOn(*field, field->get_width() - 3);  // right of the text: the caret goes to its end
  ASSERT_TRUE(field->hasFocus);
  // Two backspaces remove "10" from its end, which works only with the caret placed there by the
  // click above.
  type(SDLK_BACKSPACE);
  type(SDLK_BACKSPACE);
  type(SDLK_3);
  type(SDLK_PERIOD);
  EXPECT_EQ(field->text, "3.") << "the field shows what is typed";
  EXPECT_EQ(stepper->value, 10) << "nothing is taken while typing";
  type(SDLK_5);
  // Return takes the value but keeps the focus, so the keys that follow reach the field without
  // another click.
  type(SDLK_RETURN);
  EXPECT_EQ(stepper->value, 3.5);
  EXPECT_EQ(field->text, "3.5");
  // Clamped when taken, here by the focus leaving the field.
  type(SDLK_BACKSPACE);
  // Three backspaces clear "3.5", then 40 is typed, which is above the maximum of 10.
  type(SDLK_BACKSPACE);
  type(SDLK_BACKSPACE);
  type(SDLK_4);
  type(SDLK_0);
  push(motion(1270, 710));
  click(1270, 710);
  EXPECT_FALSE(field->hasFocus);
  EXPECT_EQ(stepper->value, 10);
  EXPECT_EQ(field->text, "10");
  // What is no number is refused and the field shows the value again.
  clickOn(*field, field->get_width() - 3);
  type(SDLK_x);
  // A refused entry reports nothing: the transcript goes straight from the 10 taken on losing
  // focus to the 2 typed next.
  type(SDLK_RETURN);
  EXPECT_EQ(field->text, "10");
  EXPECT_EQ(stepper->value, 10);
  // A button takes the typed number first and steps from it.
  type(SDLK_BACKSPACE);
  type(SDLK_BACKSPACE);
  type(SDLK_2);
  // One click gives four reports: edit and change for the typed 2, then click and change for the 1
  // it steps to.
  clickOn(*stepper->button_minus);
  EXPECT_EQ(stepper->value, 1);
  EXPECT_EQ(field->text, "1");
  // Only the stepper reports: its buttons and its field are switched off.
  EXPECT_EQ(watcher->take(),
            (Events{"click_numeric_stepper speed 10 null", "change_numeric_stepper speed 10 null",
                    "click_numeric_stepper speed 10 null", "change_numeric_stepper speed 10 null",
                    "edit_numeric_stepper speed 3.5 null", "change_numeric_stepper speed 3.5 null",
                    "edit_numeric_stepper speed 10 null", "change_numeric_stepper speed 10 null",
                    "edit_numeric_stepper speed 2 null", "change_numeric_stepper speed 2 null",
                    "click_numeric_stepper speed 1 null", "change_numeric_stepper speed 1 null"}));
}

TEST_F(UIWidgetScreenTest, TextFieldTakesKeysAndComposedText) {
  auto field = put(rt::make<BkUIInputText>(600, 300, 150), "nick");
  clickOn(*field);
  EXPECT_TRUE(field->hasFocus);
  type(SDLK_h);
  type(SDLK_i);
  // Composed text arrives as a text event instead of a key press, and it needs its own frame to be
  // handled.
  push(text("é"));
  frame();
  // The caret moves back over the whole "é", so the backspace removes the "i" in front of it and
  // "hié" becomes "hé".
  type(SDLK_LEFT);
  type(SDLK_BACKSPACE);
  type(SDLK_RETURN);
  EXPECT_EQ(field->text, "hé");
  // Each edit reports twice, first what was done and then the change. Moving the caret reports
  // nothing, and Return reports enter without a change.
  EXPECT_EQ(watcher->take(), (Events{"input_input_text nick h null", "change_input_text nick h null",
                                     "input_input_text nick hi null", "change_input_text nick hi null",
                                     "input_input_text nick hié null", "change_input_text nick hié null",
                                     "delete_input_text nick hé null", "change_input_text nick hé null",
                                     "enter_input_text nick hé null"}));
  click(5, 5);
  EXPECT_FALSE(field->hasFocus);
  type(SDLK_x);
  EXPECT_EQ(field->text, "hé");
}

TEST_F(UIWidgetScreenTest, TabMenuClickShowsItsGroupAndReports) {
  auto menu = put(rt::make<BkUITabMenu>(nullptr, std::vector<rt::Ref<BkUITypedButton>>{},
                                        std::vector<BkUITabMenu::TabDescription>{{"song", "Song"}, {"assets", "Assets"}}),
                  "tabs");
  menu->set_x(300);
  menu->set_y(100);
  auto song = rt::make<BkUIGroup>();
  song->name = "song";
  auto assets = rt::make<BkUIGroup>();
  assets->name = "assets";
  // A group belongs to the tab whose id equals its name, so the names have to be set before the
  // groups are added.
  menu->addGroup(song);
  menu->addGroup(assets);
  EXPECT_EQ(menu->get_selected_tab_id(), "assets");  // the first tab in name order
  // Drops whatever the setup reported, so that the search below can only find the click.
  watcher->take();
  rt::Ref<BkUITypedButton> songTab = menu->getTab(std::string("song"));
  clickOn(*songTab);
  EXPECT_EQ(menu->get_selected_tab_id(), "song");
  EXPECT_TRUE(song->visible);
  EXPECT_FALSE(assets->visible);
  const Events events = watcher->take();
  // Only the presence of the menu's line is checked; other reports may come before or after it.
  EXPECT_NE(std::find(events.begin(), events.end(), "tab_menu_click tabs song null"), events.end())
      << ::testing::PrintToString(events);
}

TEST_F(UIWidgetScreenTest, ListPagesWithItsNextButton) {
  std::vector<rt::Ref<BkSprite>> rows;
  for (int i = 0; i < 5; ++i) {
    auto row = rt::make<BkSprite>();
    row->makeGraphic(50, 30);
    rows.push_back(row);
  }
  auto list = put(rt::make<BkUIList>(600, 20, rows, 0, 100), "rows");
  // Rows are 30 high and the list 100, so three fit (90) and two of the five are left over.
  EXPECT_EQ(list->amountNext, 2);
  auto* next = dynamic_cast<BkUIButton*>(list->nextButton.get());
  ASSERT_TRUE(next && next->getLabel());
  EXPECT_EQ(next->getLabel()->text, "2 more...");
  clickOn(*list->nextButton);
  // One click moves on by one row, not by a full page: rows 1 to 3 now show, and row 1 takes the
  // top place at the list's own y of 20.
  EXPECT_EQ(list->scrollIndex, 1);
  EXPECT_FALSE(rows[0]->visible);
  EXPECT_TRUE(rows[3]->visible);
  EXPECT_EQ(rows[1]->y, 20);
}

}  // namespace
}  // namespace brindlekit::test
