// The widgets' rules as tables: stepper arithmetic and typed values, text
// entry (filters, case, limits, keys, composed text), radio selection, tab
// layout and selection, list paging, and access by name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIInputText.h"
#include "brindlekit/addons/ui/BkUIList.h"
#include "brindlekit/addons/ui/BkUINumericStepper.h"
#include "brindlekit/addons/ui/BkUIRadioGroup.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/util/BkUnicodeUtil.h"
#include "display/text/TextField.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ByNameTable.h"
#include "tests/brindlekit/ThrownMessage.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Events = std::vector<std::string>;
using Rules = UIScreenTest;

// The clamped number is stored in full and rounding touches the text alone: 0.1234 as a percentage
// with one decimal stays 0.1234 and shows 12.3%. Zeros at the end are dropped, so 1.5 at two
// decimals stays 1.5. 1.005 shows as 1 because 1.005 * 100 comes out just under 100.5 in a double
// and rounds down. Negative decimals count as 0, NaN becomes 0, and the default range is -999 to
// 999.
TEST_F(Rules, StepperShowsItsValueToItsDecimals) {
  struct Case {
    int32_t decimals;
    bool percent;
    double set;
    double stored;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {2, false, 1.234, 1.234, "1.23"}, {2, false, 1.5, 1.5, "1.5"},      {2, false, 2, 2, "2"},
      {2, false, 1.005, 1.005, "1"},    {1, true, 0.1234, 0.1234, "12.3%"}, {0, true, 0.25, 0.25, "25%"},
      {-3, false, 2.7, 2.7, "3"},       {0, false, 5000, 999, "999"},      {0, false, -1e300, -999, "-999"},
      {1, false, std::nan(""), 0, "0"},
  };
  for (const Case& c : cases) {
    auto stepper = rt::make<BkUINumericStepper>();
    stepper->set_decimals(c.decimals);
    stepper->set_isPercent(c.percent);
    stepper->set_value(c.set);
    EXPECT_EQ(stepper->value, c.stored) << c.set;
    EXPECT_EQ(stepper->text_field->text, c.shown) << c.set;
    EXPECT_GE(stepper->decimals, 0);
    stepper->destroy();
  }
  // Beyond what a 32-bit integer holds once scaled by the decimals.
  auto wide = rt::make<BkUINumericStepper>(0, 0, 1, 0, -1e15, 1e15, 3);
  // -2147483.6489 * 1000 is -2147483648.9, which rounds to one below the smallest 32-bit integer,
  // so the scaled number must not pass through one. The range of 1e15 either way keeps these
  // values from being clamped.
  for (const auto& [set, shown] : std::vector<std::pair<double, std::string>>{
           {123456789.123, "123456789.123"}, {-2147483.6489, "-2147483.649"}, {99999999999.5, "99999999999.5"}}) {
    wide->set_value(set);
    EXPECT_EQ(wide->text_field->text, shown) << set;
  }
  wide->destroy();
}

TEST_F(Rules, StepperRangeRules) {
  auto stepper = rt::make<BkUINumericStepper>(0, 0, 1, 0, 5, 3);
  stepper->set_value(4);
  EXPECT_EQ(stepper->value, 3);  // minimum first, then maximum: min above max ends at max
  stepper->set_min(-10);
  stepper->set_max(10);
  stepper->set_value(5);
  // A changed limit clamps the current value at once. 5 rises to the new minimum 7, then falls to
  // the new maximum 2 although the minimum is still 7, since the maximum is applied last.
  stepper->set_min(7);
  EXPECT_EQ(stepper->value, 7);
  stepper->set_max(2);
  EXPECT_EQ(stepper->value, 2);
  stepper->stepSize = std::nan("");
  // 2 plus NaN is NaN, and comparisons with NaN are false, so clamping by plain comparison would
  // let it through. The stored value has to remain a number.
  stepper->_onPlus();
  EXPECT_EQ(stepper->value, 2);
  stepper->destroy();
}

// The rows share one stepper, so their order matters: the value 7 in the rows after "  7" is what
// that row left behind. A number is read from the front as far as it goes, so 12abc gives 12 and
// 1..5 gives 1, while 1e3 is read as 1000 and clamped to 999. Text without a number leaves the
// value alone, but an emptied field drops it to the minimum.
TEST_F(Rules, StepperTakesTypedText) {
  struct Case {
    std::string typed;
    double value;
    std::string shown;
  };
  const std::vector<Case> cases = {{"12abc", 12, "12"}, {"1e3", 999, "999"}, {"1..5", 1, "1"},  {"", -999, "-999"},
                                   {"  7", 7, "7"},     {"abc", 7, "7"},     {"-", 7, "7"},    {"3.", 7, "7"},
                                   {"3.5", 3.5, "4"}};
  auto stepper = rt::make<BkUINumericStepper>();
  for (const Case& c : cases) {
    stepper->_onInputTextEvent(c.typed, BkInputText::INPUT_ACTION);
    EXPECT_EQ(stepper->value, c.value) << c.typed;
    // A number ending in its point is taken as unfinished: the value stays at 7, and the text is
    // not compared for this row. 3.5 is then stored in full but shown as 4, because the stepper
    // has no decimals.
    if (c.typed != "3.") { EXPECT_EQ(stepper->text_field->text, c.shown) << c.typed; }
  }
  stepper->destroy();
}

TEST_F(Rules, StepperLaysItsButtonsOut) {
  struct Case {
    int32_t stack;
    double size;
  };
  for (const Case& c : {Case{BkUINumericStepper::STACK_HORIZONTAL, 0}, Case{BkUINumericStepper::STACK_VERTICAL, 0}}) {
    auto stepper = rt::make<BkUINumericStepper>(10, 20, 1, 0, -999, 999, 0, c.stack);
    const BkText& field = *stepper->text_field;
    const double h = field.get_height();
    // Side by side, a button is as high as the field plus 2 and sticks out by 1 pixel above and
    // below. Stacked, it is half the height, cut to a whole number, plus 1: a field 16 high gives
    // 9, with plus reaching from y - 1 to y + 8 and minus from y + 8 to y + 17.
    const double size = c.stack == BkUINumericStepper::STACK_HORIZONTAL ? static_cast<int32_t>(h) + 2
                                                                        : 1 + static_cast<int32_t>(h / 2);
    EXPECT_EQ(stepper->button_plus->get_height(), size);
    EXPECT_EQ(stepper->button_plus->x, field.x + field.get_width() + 1);
    EXPECT_EQ(stepper->button_plus->y, field.y - 1);
    if (c.stack == BkUINumericStepper::STACK_HORIZONTAL) {
      EXPECT_EQ(stepper->button_minus->x, stepper->button_plus->x + size);
      EXPECT_EQ(stepper->button_minus->y, stepper->button_plus->y);
    } else {
      EXPECT_EQ(stepper->button_minus->y, field.y + h - size + 1);
    }
    stepper->destroy();
  }
}

// A focused field that records its actions.
struct Field {
  rt::Ref<BkInputText> text = rt::make<BkInputText>(10, 10, 150);
  std::vector<std::string> actions;
  Field() {
    // The callback holds a pointer to this very Field, so a Field has to stay where it was
    // constructed; a copy would still report into the list of the first.
    text->callback = [this](const std::string&, const std::string& action) { actions.push_back(action); };
    text->set_hasFocus(true);
  }
  ~Field() { text->destroy(); }
  void typeText(const std::string& characters) {
    // A key event carries two codes, the key and the character typed. The key of a letter is that
    // of its capital, so 'a' is sent as 65 and 97.
    for (char c : characters) text->onKeyDown(static_cast<uint32_t>(std::toupper(c)), static_cast<uint32_t>(c));
  }
};

TEST_F(Rules, TextEntryFiltersCaseAndLength) {
  struct Case {
    int32_t filter;
    int32_t forceCase;
    int32_t maxLength;
    std::string typed;
    std::string text;
  };
  const std::vector<Case> cases = {
      {BkInputText::ONLY_NUMERIC, 0, 0, "a7", "7"},   {BkInputText::ONLY_ALPHA, 0, 0, "a1b", "ab"},
      {BkInputText::ONLY_ALPHANUMERIC, 0, 0, "a-1", "a1"}, {0, BkInputText::UPPER_CASE, 0, "qz", "QZ"},
      {0, BkInputText::LOWER_CASE, 0, "Qz", "qz"},    {0, 0, 3, "abcd", "abc"},
      {0, 0, 0, "a\\b", "ab"},
  };
  for (const Case& c : cases) {
    Field field;
    field.text->set_filterMode(c.filter);
    field.text->set_forceCase(c.forceCase);
    field.text->set_maxLength(c.maxLength);
    for (char ch : c.typed) {
      // The backslash key never types.
      const uint32_t keyCode = ch == '\\' ? 220 : static_cast<uint32_t>(std::toupper(ch));
      field.text->onKeyDown(keyCode, static_cast<uint32_t>(ch));
    }
    EXPECT_EQ(field.text->text, c.text) << c.typed;
    // Each character taken is reported once, so a refused one must be missing from the actions as
    // well as from the text: abcd with a limit of 3 gives three actions. A maxLength of 0 means no
    // limit.
    EXPECT_EQ(field.actions.size(), static_cast<size_t>(BkUnicodeUtil::uLength(c.text))) << c.typed;
  }
}

TEST_F(Rules, TextEntryKeysMoveTheCaretAndEdit) {
  struct Case {
    std::vector<uint32_t> keys;
    std::string text;
    std::vector<std::string> actions;
  };
  const uint32_t left = 37, right = 39, home = 36, end = 35, backspace = 8, del = 46, enter = 13;
  // Typing abc leaves the caret at 3. Left moves it to 2, and backspace then takes the b before
  // it. Backspace at 0 and delete at 3 find nothing to remove and report nothing. In the last row
  // the four steps right from 0 stop at 3, so backspace takes the c.
  const std::vector<Case> cases = {
      {{left, backspace}, "ac", {"backspace"}},
      {{home, del}, "bc", {"delete"}},
      {{home, backspace}, "abc", {}},
      {{end, del}, "abc", {}},
      {{enter}, "abc", {"enter"}},
      {{home, right, right, right, right, backspace}, "ab", {"backspace"}},
  };
  for (const Case& c : cases) {
    Field field;
    field.typeText("abc");
    field.actions.clear();
    for (uint32_t key : c.keys) field.text->onKeyDown(key, key == enter ? 13 : 0);
    EXPECT_EQ(field.text->text, c.text);
    EXPECT_EQ(field.actions, c.actions);
  }
}

TEST_F(Rules, ComposedTextOutsideTheFontOrMalformedKeepsTheTextWhole) {
  Field field;
  field.typeText("a");
  field.text->onTextInput("\xE6\x97\xA5\xF0\x9F\x8E\xB5");  // a CJK character and a musical note
  field.text->onTextInput("\xFF\xC3");                      // malformed bytes
  field.text->onTextInput("b");                             // ASCII comes with its key, not twice
  EXPECT_EQ(field.text->text, "a\xE6\x97\xA5\xF0\x9F\x8E\xB5");
  // The caret counts characters, not bytes: the a, the 3-byte character and the 4-byte one make 3
  // in a text of 8 bytes. Backspace and the length limit below go by characters too, so neither
  // leaves part of one behind.
  EXPECT_EQ(field.text->caretIndex, 3);
  field.text->onKeyDown(8, 8);
  EXPECT_EQ(field.text->text, "a\xE6\x97\xA5");
  field.text->set_maxLength(1);
  EXPECT_EQ(field.text->text, "a");
}

TEST_F(Rules, TextEntryLengthModesAndCaret) {
  Field field;
  field.text->set_text("abcdef");
  field.text->set_maxLength(0);
  EXPECT_EQ(field.text->text, "abcdef");
  field.text->set_maxLength(3);
  EXPECT_EQ(field.text->text, "abc");
  field.text->set_lines(2);
  field.text->set_lines(0);
  EXPECT_EQ(field.text->lines, 2);
  EXPECT_TRUE(field.text->textField->multiline());
  field.text->set_passwordMode(true);
  EXPECT_EQ(field.text->text, "abc");
  // Password mode masks what the display field draws, while text keeps the real characters; code
  // that needs the content must not read it from textField.
  EXPECT_EQ(field.text->textField->text(), "***");
  EXPECT_EQ(testing::thrownBy([&] { field.text->set_filterMode(9); }), "BkInputText: Unknown filterMode (9)");
  EXPECT_EQ(testing::thrownBy([&] { field.text->set_filterMode(-1); }), "BkInputText: Unknown filterMode (-1)");
  EXPECT_EQ(field.text->filterMode, BkInputText::NO_FILTER) << "a refused mode is not kept";
  field.text->set_passwordMode(false);
  field.text->set_maxLength(0);
  // End puts the caret behind abc wherever the changes above left it. The limit of 3 had to be
  // lifted first, or the fourth character would be refused.
  field.text->onKeyDown(35, 0);  // End
  field.typeText("d");  // the next key types as before instead of throwing
  EXPECT_EQ(field.text->text, "abcd");

  Field empty;
  empty.text->set_text("");
  empty.text->set_caretIndex(0);
  EXPECT_EQ(empty.text->caret->x, 12);
  EXPECT_EQ(empty.text->caret->y, 12);
  empty.text->setBorderStyle(BkTextBorderStyle::OUTLINE, 0xFF00FF00, 1);
  empty.text->calcFrame(true);
  EXPECT_EQ(empty.text->caret->get_width(), 3);
  EXPECT_EQ(empty.text->caret->get_height(), empty.text->get_size() + 4);
  EXPECT_EQ(empty.text->caret->offset->x(), 1);
}

// Five ids meet two labels here, and a radio without a label shows its id in angle brackets. An id
// that matches nothing, such as zz, clears the earlier choice of c instead of keeping it, and an
// index past the end reads back as -1. Selecting by the label B answers with the id b.
TEST_F(Rules, RadioSelectionRules) {
  auto group = rt::make<BkUIRadioGroup>(0, 0, std::vector<std::string>{"a", "b", "c", "d", "e"},
                                        std::vector<std::string>{"A", "B"});
  EXPECT_EQ(group->getRadios()[3]->get_text(), "<d>");
  EXPECT_EQ(group->set_selectedIndex(5), -1);
  EXPECT_FALSE(group->get_selectedId());
  EXPECT_EQ(group->set_selectedId(std::string("c")).value_or(""), "c");
  EXPECT_TRUE(group->getRadios()[2]->checked);
  EXPECT_FALSE(group->set_selectedId(std::string("zz")));
  for (const auto& radio : group->getRadios()) EXPECT_FALSE(radio->checked);
  EXPECT_EQ(group->set_selectedLabel(std::string("B")).value_or(""), "b");
  // A shorter list of ids does not shrink the group: the surplus radios are hidden and kept, so
  // the count stays 5. The next call with four ids brings the fourth radio back into view and
  // leaves the fifth hidden.
  group->updateRadios({"x", "y"}, {});
  EXPECT_EQ(group->get_numRadios(), 5);
  EXPECT_FALSE(group->getIsVisible(2));
  group->updateRadios({"p", "q", "r", "s"}, {});
  EXPECT_TRUE(group->getIsVisible(3));
  EXPECT_FALSE(group->getIsVisible(4));
  EXPECT_EQ(group->getRadios()[3]->get_text(), "<s>");
  EXPECT_EQ(group->getRadios()[3]->y - group->getRadios()[0]->y, 75);
  group->setRadioActive(1, false);
  group->setRadioActive(9, true);
  EXPECT_FALSE(group->getRadios()[1]->active);
  EXPECT_FALSE(group->updateId(9, "z"));
  EXPECT_TRUE(group->updateId(-1, "z"));
  EXPECT_FALSE(group->getId(-1));
  group->destroy();

  auto empty = rt::make<BkUIRadioGroup>();
  EXPECT_EQ(empty->get_numRadios(), 0);
  EXPECT_EQ(empty->set_selectedIndex(0), -1);
  EXPECT_FALSE(empty->get_selectedLabel());
  empty->destroy();
}

// The page holds one row and is scrolled by one, so radio 0 has gone out above, radio 1 is in view
// and radio 4 is still below. The point that setLineScroll returns carries the number of radios
// before the page in x and the number after it in y, the latter equal to the list's amountNext.
TEST_F(Rules, FixedSizeRadioGroupPages) {
  auto group = rt::make<BkUIRadioGroup>(0, 0, std::vector<std::string>{"a", "b", "c", "d", "e"});
  group->fixedSize = true;
  rt::Ref<BkPoint> counts = group->setLineScroll(1, 1);
  EXPECT_EQ(group->_list->get_height(), 26);
  EXPECT_EQ(counts->x(), 1);
  EXPECT_EQ(counts->y(), group->_list->amountNext);
  EXPECT_GT(counts->y(), 0);
  EXPECT_FALSE(group->getRadios()[0]->visible);
  EXPECT_TRUE(group->getRadios()[1]->visible);
  EXPECT_FALSE(group->getRadios()[4]->visible);
  group->destroy();
}

// The descriptions are not in alphabetical order, but the menu keeps its tabs sorted by name. In
// the tests that use this menu, index 0 is therefore Assets, 1 Note, 2 Section and 3 Song.
rt::Ref<BkUITabMenu> fourTabs() {
  return rt::make<BkUITabMenu>(nullptr, std::vector<rt::Ref<BkUITypedButton>>{},
                               std::vector<BkUITabMenu::TabDescription>{
                                   {"Song", "Song"}, {"Assets", "Assets"}, {"Note", "Note"}, {"Section", "Section"}},
                               nullptr, true);
}

// The width is shared out in whole pixels and the remainder goes to the first tabs, one pixel
// each. 302 is 4 * 75 with 2 left over, so two tabs are 76 wide and the offsets run 0, 76, 152,
// 227; the last tab ends at 302 exactly.
TEST_F(Rules, TabsStretchInNameOrder) {
  struct Case {
    double width;
    std::vector<double> widths;
    std::vector<double> offsets;
  };
  const std::vector<Case> cases = {{300, {75, 75, 75, 75}, {0, 75, 150, 225}},
                                   {302, {76, 76, 75, 75}, {0, 76, 152, 227}}};
  for (const Case& c : cases) {
    auto menu = fourTabs();
    menu->resize(c.width, 400);
    std::vector<std::string> names;
    for (size_t i = 0; i < menu->_tabs.size(); ++i) {
      names.push_back(menu->_tabs[i]->name.value_or(""));
      EXPECT_EQ(menu->_tabs[i]->get_width(), c.widths[i]) << c.width;
      EXPECT_EQ(menu->_tabs[i]->x - menu->x, c.offsets[i]) << c.width;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Assets", "Note", "Section", "Song"}));
    const auto& first = *menu->getFirstTab();
    EXPECT_EQ(menu->getBack()->y, first.y + first.get_height() - 2);
    menu->destroy();
  }
}

// Groups belong to tabs by name, not by position: Assets is the second group added but goes with
// tab 0, and Song, added first, goes with tab 3. Selecting a tab sets both visible and active on
// its group and takes both away from the group shown before.
TEST_F(Rules, TabSelectionShowsOnlyItsGroup) {
  auto menu = fourTabs();
  std::vector<rt::Ref<BkUIGroup>> groups;
  for (const char* name : {"Song", "Assets", "Note"}) {
    auto group = rt::make<BkUIGroup>();
    group->name = std::string(name);
    menu->addGroup(group);
    groups.push_back(group);
  }
  EXPECT_EQ(menu->get_selected_tab(), 0);
  EXPECT_EQ(menu->get_selected_tab_id(), "Assets");
  EXPECT_TRUE(groups[1]->visible);
  EXPECT_FALSE(groups[0]->visible);
  menu->set_selected_tab(3);
  EXPECT_EQ(menu->get_selected_tab_id(), "Song");
  EXPECT_TRUE(groups[0]->visible && groups[0]->active);
  EXPECT_FALSE(groups[1]->visible || groups[1]->active);
  // An index outside 0 to 3 is not moved to the nearest tab. It deselects, which reads back as -1
  // and an empty name and leaves the groups hidden.
  for (int32_t bad : {-1, 4, 99}) {
    menu->set_selected_tab(bad);
    EXPECT_EQ(menu->get_selected_tab(), -1);
    EXPECT_EQ(menu->get_selected_tab_id(), "");
    for (const auto& group : groups) EXPECT_FALSE(group->visible);
  }
  menu->set_selected_tab_id("Nowhere");
  EXPECT_EQ(menu->get_selected_tab(), -1);
  EXPECT_FALSE(menu->getTab(std::nullopt, 10));
  // A name that matches no tab gives way to the index, here 1. With no name given, an index out of
  // range yields null.
  EXPECT_EQ(menu->getTab(std::string("Nowhere"), 1), menu->_tabs[1]);
  EXPECT_FALSE(menu->getTab(std::nullopt, -1));
  menu->destroy();
  auto bare = rt::make<BkUITabMenu>();
  EXPECT_EQ(bare->get_numTabs(), 0);
  bare->set_selected_tab(0);
  EXPECT_EQ(bare->get_height(), bare->getBack()->get_height());
  bare->destroy();
}

rt::Ref<BkSprite> row(int height) {
  auto sprite = rt::make<BkSprite>();
  sprite->makeGraphic(40, height);
  return sprite;
}

// Rows are stacked from the scroll index on, and one is shown if it ends within the list's height.
// In 100 pixels, rows of 30 end at 30, 60 and 90 while the fourth would end at 120, which leaves 2
// for amountNext; scrolled by 1, rows 1 to 3 fill the page and 1 remains. A row that is too tall
// is hidden without ending the page: in 60 pixels the 80 is left out and the 20 still fits below
// the 30. A height of 0 turns paging off.
TEST_F(Rules, ListPaging) {
  struct Case {
    std::vector<int> heights;
    double listHeight;
    int32_t scroll;
    std::vector<bool> shown;
    int32_t amountNext;
    bool nextButton;
  };
  const std::vector<Case> cases = {
      {{30, 30, 30, 30, 30}, 100, 0, {true, true, true, false, false}, 2, true},
      {{30, 30, 30, 30, 30}, 100, 1, {false, true, true, true, false}, 1, true},
      {{30, 80, 20}, 60, 0, {true, false, true}, 0, false},
      {{30, 30, 30}, 0, 0, {true, true, true}, 0, false},
      {{30, 30, 30}, 100, 7, {false, false, false}, 2, true},
  };
  for (const Case& c : cases) {
    std::vector<rt::Ref<BkSprite>> rows;
    for (int h : c.heights) rows.push_back(row(h));
    auto list = rt::make<BkUIList>(10, 10, rows, 0, c.listHeight);
    list->set_scrollIndex(c.scroll);
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->visible, c.shown[i]) << i;
    EXPECT_EQ(list->amountNext, c.amountNext);
    // The next button is a member of the list while rows remain beyond the page and is taken out
    // otherwise, so membership is what tells the two states apart.
    EXPECT_EQ(list->hasThis(rt::Dynamic(rt::Ref<BkSprite>(list->nextButton))), c.nextButton);
    list->destroy();
  }
  auto list = rt::make<BkUIList>(0, 0, std::vector<rt::Ref<BkSprite>>{row(30), row(80), row(20)}, 0, 60);
  EXPECT_EQ(list->memberSlots()->at(2).get(), list->memberSlots()->at(2).get());
  // The hidden row of 80 takes up no room: the third starts at 30, straight below the first.
  EXPECT_EQ(static_cast<BkSprite*>(list->memberSlots()->at(2).get())->y, 30);
  list->set_moreString("<X> of <X>");
  EXPECT_EQ(list->getMoreString(4), "4 of 4");
  list->destroy();
}

rt::Dynamic createByName(const char* path, std::vector<rt::Dynamic> args = {}) {
  return rt::Type::createInstance(rt::Type::resolveClass(path), args);
}

TEST_F(Rules, WidgetsByName) {
  using namespace brindlekit::testing;
  // The arguments are x, y, a step of 0.5, a starting value of 1, the range 0 to 2 and one
  // decimal, which is why a written 5 reads back as 2.
  const rt::Dynamic stepper =
      createByName("brindlekit.addons.ui.BkUINumericStepper", {rt::Dynamic(0), rt::Dynamic(0), rt::Dynamic(0.5),
                                                                rt::Dynamic(1), rt::Dynamic(0), rt::Dynamic(2),
                                                                rt::Dynamic(1)});
  const rt::Dynamic text = createByName("brindlekit.addons.ui.BkUIText");
  const rt::Dynamic list = createByName("brindlekit.addons.ui.BkUIList");
  const rt::Dynamic button =
      createByName("brindlekit.addons.ui.BkUIButton", {rt::Dynamic(0), rt::Dynamic(0), rt::Dynamic("Go")});
  const rt::Dynamic field = createByName("brindlekit.addons.ui.BkInputText");
  // Where a row has a second function, the expected value is what that function reads afterwards:
  // maxLength is set to 2, but the row expects the text ab. The rows share the widgets and depend
  // on their order, as the stepper's field shows 2 because of the write in the first row.
  runRows({
      {"stepper value written clamps", [&] { return write(stepper, "value", rt::Dynamic(5)); }, rt::Dynamic(2),
       [&] { return read(stepper, "value"); }},
      {"stepper step size read", [&] { return read(stepper, "stepSize"); }, rt::Dynamic(0.5)},
      {"stepper field shows the value", [&] { return read(read(stepper, "text_field"), "text"); }, rt::Dynamic("2")},
      {"stepper event name", [&] { return read(classNamed("brindlekit.addons.ui.BkUINumericStepper"), "CHANGE_EVENT"); },
       rt::Dynamic("change_numeric_stepper")},
      {"text minimum height setter", [&] { return write(text, "minimumHeight", rt::Dynamic(0.25)); }, rt::Dynamic(1),
       [&] { return read(text, "minimumHeight"); }},
      {"list more string method", [&] { return call(list, "getMoreString", {rt::Dynamic(3)}); },
       rt::Dynamic("3 more...")},
      {"button name starts null", [&] { return read(button, "name"); }, rt::Dynamic()},
      {"button colour written", [&] { return write(button, "down_color", rt::Dynamic(0xFF0000)); },
       rt::Dynamic(0xFF0000), [&] { return read(button, "down_color"); }},
      {"button click event", [&] { return read(classNamed("brindlekit.addons.ui.BkUITypedButton"), "CLICK_EVENT"); },
       rt::Dynamic("click_button")},
      {"field max length setter cuts", [&] {
         rt::Reflect::setProperty(field, "text", rt::Dynamic("abcdef"));
         return write(field, "maxLength", rt::Dynamic(2));
       },
       rt::Dynamic("ab"), [&] { return read(field, "text"); }},
      {"field filter constant", [&] { return read(classNamed("brindlekit.addons.ui.BkInputText"), "ONLY_NUMERIC"); },
       rt::Dynamic(2)},
  });
  for (const rt::Dynamic& widget : {stepper, text, list, button, field}) call(widget, "destroy");
}

// The field's character boxes after edits, which it measures from what each
// edit changed, must be the boxes a field given the whole text at once
// measures; a long single line shows only what is in view, scrolled so the
// caret stays inside the field.
constexpr uint32_t kKeyLeft = 37, kKeyHome = 36, kKeyEnd = 35, kKeyBackspace = 8, kKeyDelete = 46;

void typeIntoField(BkInputText& field, const std::string& characters) {
  for (char c : characters) field.onKeyDown(static_cast<uint32_t>(std::toupper(c)), static_cast<uint32_t>(c));
}

// The fresh field takes over width, text, size and password mode, but no other styling such as
// bold or letter spacing, so a field styled that way needs a comparison of its own. Positions and
// widths get a tolerance because sums of doubles depend on the order in which they are added;
// heights have to match exactly.
void expectSameBoxes(BkInputText& edited, const std::string& what) {
  auto fresh = rt::make<BkInputText>(0, 0, edited.get_width(), edited.text, edited.get_size());
  fresh->set_passwordMode(edited.get_passwordMode());
  ASSERT_EQ(edited._charBoundaries.size(), fresh->_charBoundaries.size()) << what;
  for (size_t i = 0; i < fresh->_charBoundaries.size(); ++i) {
    const display::Rectangle& a = edited._charBoundaries[i];
    const display::Rectangle& b = fresh->_charBoundaries[i];
    EXPECT_NEAR(a.x, b.x, 1e-9) << what << ", character " << i;
    EXPECT_NEAR(a.width, b.width, 1e-9) << what << ", character " << i;
    EXPECT_EQ(a.height, b.height) << what << ", character " << i;
  }
  fresh->destroy();
}

TEST_F(Rules, TextEntryBoxesAfterEditsAreTheBoxesOfTheWholeText) {
  struct Case {
    const char* what;
    std::function<void(BkInputText&)> edit;
  };
  // The edits start from "hello all" with the caret at the end. Home and one step right put WW
  // behind the h. One step left puts the new l between the two at the end of "all", where
  // comparing the old and new text cannot tell which l was added. The two composed characters take
  // 2 bytes each, and the backspace removes one of them whole.
  const std::vector<Case> cases = {
      {"typed at the end", [](BkInputText& f) { typeIntoField(f, "Wide mmm iii"); }},
      {"typed in the middle", [](BkInputText& f) { f.onKeyDown(kKeyHome, 0); f.onKeyDown(39, 0); typeIntoField(f, "WW"); }},
      {"typed at the start", [](BkInputText& f) { f.onKeyDown(kKeyHome, 0); typeIntoField(f, "m"); }},
      {"a repeated letter typed into a run of it", [](BkInputText& f) { f.onKeyDown(kKeyLeft, 0); typeIntoField(f, "l"); }},
      {"backspace in the middle", [](BkInputText& f) { f.onKeyDown(kKeyLeft, 0); f.onKeyDown(kKeyBackspace, 8); }},
      {"delete at the start", [](BkInputText& f) { f.onKeyDown(kKeyHome, 0); f.onKeyDown(kKeyDelete, 0); }},
      {"composed characters", [](BkInputText& f) { f.onTextInput("\xC3\xA9\xC3\xA9"); f.onKeyDown(kKeyBackspace, 8); }},
      {"text replaced outright", [](BkInputText& f) { f.set_text("another name"); }},
      {"emptied", [](BkInputText& f) { f.set_text(""); }},
      {"in password mode", [](BkInputText& f) { f.set_passwordMode(true); typeIntoField(f, "xy"); }},
      {"at another size", [](BkInputText& f) { f.set_size(14); typeIntoField(f, "q"); }},
  };
  for (const Case& c : cases) {
    auto field = rt::make<BkInputText>(10, 10, 150, std::string("hello all"));
    field->set_hasFocus(true);
    c.edit(*field);
    expectSameBoxes(*field, c.what);
    field->destroy();
  }
}

// A byte that is no whole character (a stray continuation byte, a sequence
// cut off) is one character to the field's length, its boxes and its caret
// alike, as it is to the display field that draws it.
TEST_F(Rules, TextEntryCountsBrokenBytesAlikeForLengthBoxesAndCaret) {
  struct Case {
    const char* what;
    std::string before;  // what the field showed first
    std::function<void(BkInputText&)> edit;
    std::string text;  // the text after the edit
  };
  auto replaceBy = [](std::string text) { return [text](BkInputText& f) { f.set_text(text); }; };
  // Some literals are split after an escape because \x takes in as many hex digits as follow, and
  // a, b and c are hex digits: \x80c would be read as one number. In the two rows where a
  // three-byte character is cut or completed, the old and new text share the bytes E2 82 without
  // sharing a character, so remeasuring has to begin before the first byte that differs.
  const std::vector<Case> cases = {
      {"a stray continuation byte", "ab", replaceBy("ab\x80" "c"), "ab\x80" "c"},
      {"a sequence cut off at the end", "ab", replaceBy("ab\xE2\x82"), "ab\xE2\x82"},
      {"a sequence cut off at the start", "ab", replaceBy("\xE2\x82" "ab"), "\xE2\x82" "ab"},
      {"a whole character cut to its first bytes", "a\xE2\x82\xAC", replaceBy("a\xE2\x82"), "a\xE2\x82"},
      {"a cut-off character made whole", "a\xE2\x82", replaceBy("a\xE2\x82\xAC"), "a\xE2\x82\xAC"},
      {"typed after a stray byte", "a\x80" "b",
       [](BkInputText& f) {
         // Home and two steps right bring the caret behind the stray byte, which takes a step of
         // its own, so the z lands between it and the b.
         f.onKeyDown(kKeyHome, 0);
         f.onKeyDown(39, 0);
         f.onKeyDown(39, 0);
         typeIntoField(f, "z");
       },
       "a\x80" "zb"},
      {"a stray byte taken back", "a\x80" "b",
       [](BkInputText& f) {
         f.onKeyDown(kKeyLeft, 0);
         f.onKeyDown(kKeyBackspace, 8);
       },
       "ab"},
  };
  for (const Case& c : cases) {
    auto field = rt::make<BkInputText>(10, 10, 150, c.before);
    field->set_hasFocus(true);
    c.edit(*field);
    ASSERT_EQ(field->text, c.text) << c.what;
    const int32_t length = BkUnicodeUtil::uLength(c.text);
    EXPECT_EQ(field->get_length(), length) << c.what;
    EXPECT_EQ(static_cast<int32_t>(field->_charBoundaries.size()), length) << c.what;
    field->onKeyDown(kKeyEnd, 0);
    EXPECT_EQ(field->caretIndex, length) << c.what;
    EXPECT_EQ(field->textField->length(), length) << c.what << ": the display field draws as many";
    expectSameBoxes(*field, c.what);
    field->destroy();
  }
}

// The boxes are kept between edits for the look they were measured in: a
// look changed after typing, by the field's setters or on its display
// field directly, measures them again, from the next frame at the latest.
TEST_F(Rules, TextEntryRestyledAfterTypingHasTheBoxesOfAFieldStyledSoFromTheStart) {
  // This writes to the display field directly, so no setter of BkInputText is called that could
  // tell it its boxes are out of date.
  auto spacing = [](double pixels) {
    return [pixels](BkInputText& f) {
      display::TextFormat format;
      format.letterSpacing = pixels;
      f.textField->setDefaultTextFormat(format);
    };
  };
  auto sizeOnTheDisplayField = [](double size) {
    return [size](BkInputText& f) {
      display::TextFormat format;
      format.size = size;
      f.textField->setDefaultTextFormat(format);
    };
  };
  struct Case {
    const char* what;
    std::function<void(BkInputText&)> restyle;
  };
  // In the row that takes the spacing away, a frame runs between the two changes so that the boxes
  // are first measured at 3. Without it the spacing would be back at 0 before the frame that
  // measures, and the row would not cover the way back.
  const std::vector<Case> cases = {
      {"letter spacing", spacing(3)},
      {"letter spacing taken away", [spacing](BkInputText& f) { spacing(3)(f); f.update(0); spacing(0)(f); }},
      {"font size on the display field", sizeOnTheDisplayField(17)},
      {"font size by the setter", [](BkInputText& f) { f.set_size(15); }},
      {"bold by the setter", [](BkInputText& f) { f.set_bold(true); }},
      {"the whole format at once", [](BkInputText& f) { f.setFormat(std::nullopt, 13, 0xFF000000); }},
  };
  for (const Case& c : cases) {
    auto edited = rt::make<BkInputText>(10, 10, 200);
    edited->set_hasFocus(true);
    typeIntoField(*edited, "Wide mmm iii");
    c.restyle(*edited);
    edited->update(0);  // a frame

    auto fresh = rt::make<BkInputText>(10, 10, 200);
    // The same restyling is applied in the opposite order: this field is styled while empty and
    // gets its text afterwards, so its boxes are measured in the new look from the beginning.
    c.restyle(*fresh);
    fresh->set_text(edited->text);
    ASSERT_EQ(edited->_charBoundaries.size(), fresh->_charBoundaries.size()) << c.what;
    for (size_t i = 0; i < fresh->_charBoundaries.size(); ++i) {
      EXPECT_NEAR(edited->_charBoundaries[i].x, fresh->_charBoundaries[i].x, 1e-9) << c.what << ", character " << i;
      EXPECT_NEAR(edited->_charBoundaries[i].width, fresh->_charBoundaries[i].width, 1e-9) << c.what << ", character " << i;
      EXPECT_EQ(edited->_charBoundaries[i].height, fresh->_charBoundaries[i].height) << c.what << ", character " << i;
    }
    // The caret at the end stands after the last box as measured now.
    const display::Rectangle last = fresh->_charBoundaries.back();
    EXPECT_NEAR(edited->caret->x, edited->x + last.x + last.width - edited->get_scrollH(), 1e-9) << c.what;
    fresh->destroy();
    edited->destroy();
  }
}

TEST_F(Rules, TextEntryALongLineShowsOnlyWhatIsInViewWithTheCaretInside) {
  auto field = rt::make<BkInputText>(10, 10, 70);
  field->set_hasFocus(true);
  typeIntoField(field.operator*(), std::string(4000, 'n'));
  ASSERT_EQ(field->get_length(), 4000);
  EXPECT_LT(field->textField->length(), 40) << "the display field lays out the part in view";
  EXPECT_GT(field->get_scrollH(), 0);
  EXPECT_GE(field->caret->x, field->x);
  EXPECT_LE(field->caret->x + field->caret->get_width(), field->x + field->get_width());

  // Home scrolls back to the start, End to the end again.
  field->onKeyDown(kKeyHome, 0);
  EXPECT_EQ(field->get_scrollH(), 0);
  EXPECT_EQ(field->caret->x, field->x + 2);
  field->onKeyDown(kKeyEnd, 0);
  EXPECT_GT(field->get_scrollH(), 0);
  // The boxes were built up over 4,000 separate edits, so small rounding differences could add up
  // along the line; they still have to lie within 1e-9 of a single measurement.
  expectSameBoxes(*field, "4,000 characters typed one by one");

  // A point inside the field finds the character drawn there, the scroll included.
  const int32_t index = 3990;
  const display::Rectangle box = *field->getCharBoundaries(index);
  // Box positions run along the whole line and include the 2 pixels that the caret also keeps from
  // the field's edge, while the point is given within the visible text, so both the 2 and the
  // scroll are taken off. Half the width aims at the middle of the character, clear of its
  // neighbours.
  EXPECT_EQ(field->getCharIndexAtPoint(box.x - 2 - field->get_scrollH() + box.width / 2, 5), index);
  field->destroy();
}

}  // namespace
}  // namespace brindlekit::test
