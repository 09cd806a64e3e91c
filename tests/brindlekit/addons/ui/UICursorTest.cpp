// The UI cursor on a running UI screen: walking a grid of buttons with the
// keys (wrapping, stepping over hidden buttons, several lists), jumps,
// clicking through real mouse events, and a screen without widgets; the
// lists a layout's cursor element names, each walked as one list; and the
// cursor's inputs, gamepad, callback and lists, the multi-inputs and XY
// reachable by name.
#include <gtest/gtest.h>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkMultiGamepadAnalogStick.h"
#include "brindlekit/addons/ui/BkMultiKey.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUIMouse.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/ClassCompleteness.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Names = std::vector<std::string>;

class UICursorTest : public UIScreenTest {
 protected:
  void SetUp() override {
    UIScreenTest::SetUp();
    watcher->_ui = rt::make<BkUI>(pugi::xml_node(), watcher.get());
    watcher->add(watcher->_ui);
  }
  rt::Ref<BkUICursor> makeCursor(int32_t keys = BkUICursor::KEYS_TAB | BkUICursor::KEYS_ARROWS) {
    cursor = rt::make<BkUICursor>(
        [this](const std::string& name, IBkUIWidget* widget) {
          reports.push_back(name + " " + (widget ? widget->widgetName().value_or("?") : std::string("null")));
        },
        BkUICursor::INPUT_KEYS, keys);
    watcher->add(cursor);
    return cursor;
  }
  // A 3 × 3 grid of buttons "r<row>c<column>", 200 pixels apart across and 100 down.
  void makeGrid() {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        auto button = rt::make<BkUIButton>(100 + 200 * c, 100 + 100 * r, std::string("b"));
        button->name = std::string("r") + std::to_string(r) + "c" + std::to_string(c);
        watcher->add(button);
        grid.push_back(button);
      }
    }
  }
  std::string at() const {
    IBkUIWidget* widget = cursor->getCurrentWidget();
    return widget ? widget->widgetName().value_or("?") : "none";
  }
  // A key held for one frame and released in the next.
  void press(SDL_Keycode k, uint16_t mod = KMOD_NONE) {
    push(key(SDL_KEYDOWN, k, mod));
    frame();
    push(key(SDL_KEYUP, k, mod));
    frame();
  }
  // Where the cursor is after each key.
  Names walk(const std::vector<SDL_Keycode>& keys, uint16_t mod = KMOD_NONE) {
    Names seen;
    for (SDL_Keycode k : keys) {
      press(k, mod);
      seen.push_back(at());
    }
    return seen;
  }

  rt::Ref<BkUICursor> cursor;
  std::vector<rt::Ref<BkUIButton>> grid;
  Names reports;
};

TEST_F(UICursorTest, KeysWalkAGridWithWrap) {
  makeGrid();
  makeCursor();
  for (const auto& button : grid) cursor->addWidget(button.get());
  cursor->findVisibleLocation(0);
  EXPECT_EQ(at(), "r0c0");
  EXPECT_TRUE(cursor->visible);
  // Right and left follow reading order and wrap at the ends of the list.
  EXPECT_EQ(walk({SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT, SDLK_LEFT}),
            (Names{"r0c1", "r0c2", "r1c0", "r0c2", "r0c1", "r0c0", "r2c2"}));
  // Up and down go to the nearest row; past the bottom to the top row, nearest across.
  EXPECT_EQ(walk({SDLK_DOWN, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP}), (Names{"r0c2", "r2c2", "r1c2", "r0c2", "r2c2"}));
  EXPECT_EQ(walk({SDLK_TAB}), (Names{"r0c0"}));
  push(key(SDL_KEYDOWN, SDLK_LSHIFT, KMOD_LSHIFT));
  frame();
  EXPECT_EQ(walk({SDLK_TAB}, KMOD_LSHIFT), (Names{"r2c2"}));
  push(key(SDL_KEYUP, SDLK_LSHIFT));
  frame();
  EXPECT_EQ(reports.back(), "cursor_jump r2c2");
  // The finger sits left of the widget, centred on it, two pixels away.
  EXPECT_EQ(cursor->x + cursor->get_width(), grid[8]->x - 2);
  // Without wrap the ends hold, and down past the bottom reports no widget.
  cursor->wrap = false;
  reports.clear();
  EXPECT_EQ(walk({SDLK_RIGHT, SDLK_DOWN}), (Names{"r2c2", "r2c2"}));
  EXPECT_EQ(reports, (Names{"cursor_jump r2c2", "cursor_jump null"}));
}

TEST_F(UICursorTest, HiddenWidgetsAreSteppedOverAndTheFirstVisibleIsFound) {
  makeGrid();
  makeCursor();
  for (const auto& button : grid) cursor->addWidget(button.get());
  grid[0]->set_visible(false);
  grid[1]->set_visible(false);
  grid[4]->set_visible(false);
  cursor->findVisibleLocation(0);
  EXPECT_EQ(at(), "r0c2");
  // Left from the first visible passes the two hidden ones and wraps to the end.
  EXPECT_EQ(walk({SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT}), (Names{"r2c2", "r0c2", "r1c0"}));
  ASSERT_TRUE(cursor->jumpTo(grid[3].get()));
  EXPECT_EQ(walk({SDLK_RIGHT}), (Names{"r1c2"}));  // r1c1 is hidden
  // Up the middle column: both widgets above are hidden, so the walk wraps round to where it began.
  ASSERT_TRUE(cursor->jumpTo(grid[7].get()));
  EXPECT_EQ(walk({SDLK_UP}), (Names{"r2c1"}));
  // Every widget hidden: the cursor ends hidden with no location.
  for (const auto& button : grid) button->set_visible(false);
  cursor->findVisibleLocation(0);
  EXPECT_EQ(cursor->location, -1);
  EXPECT_FALSE(cursor->visible);
}

TEST_F(UICursorTest, SeveralListsAreEnteredAtTheirEnds) {
  makeGrid();
  makeCursor();
  cursor->addWidgetList({grid[3].get(), grid[4].get(), grid[5].get()});
  cursor->addWidgetList({grid[0].get(), grid[1].get()});
  cursor->addWidgetList({grid[0].get(), grid[1].get()});  // the same list again: nothing
  ASSERT_EQ(cursor->_lists.size(), 2u);
  EXPECT_EQ(cursor->_lists[0]->y, 100);  // sorted by position: the top row first
  EXPECT_EQ(cursor->_lists[1]->width, 400 + static_cast<int32_t>(grid[5]->get_width()));
  cursor->set_listIndex(0);
  EXPECT_EQ(at(), "r0c0");
  // Right past a list's end enters the next at its start, left the previous at its end; down
  // enters the list below at its start, up the list above at its end, and both wrap.
  EXPECT_EQ(walk({SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN, SDLK_UP}),
            (Names{"r0c1", "r1c0", "r0c1", "r1c0", "r0c0", "r1c2"}));
}

TEST_F(UICursorTest, EnterClicksTheWidgetThroughTheMouse) {
  makeGrid();
  int clicks = 0;
  grid[4]->onUp->callback = [&] { ++clicks; };
  makeCursor();
  EXPECT_TRUE(dynamic_cast<BkUIMouse*>(BkG::mouse.get()));
  for (const auto& button : grid) cursor->addWidget(button.get());
  ASSERT_TRUE(cursor->jumpTo(grid[4].get()));
  watcher->take();
  push(key(SDL_KEYDOWN, SDLK_RETURN));
  frame();
  frame();
  EXPECT_EQ(BkG::mouse->x, static_cast<int32_t>(grid[4]->x + grid[4]->get_width() / 2));
  EXPECT_EQ(clicks, 0);
  push(key(SDL_KEYUP, SDLK_RETURN));
  frame();
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(reports, (Names{"cursor_down r1c1", "cursor_click r1c1"}));
  const auto events = watcher->take();
  EXPECT_NE(std::find(events.begin(), events.end(), "click_button r1c1 null null"), events.end());
  // A swallowed press clicks nothing.
  cursor->ignoreNextInput = true;
  press(SDLK_RETURN);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(cursor->ignoreNextInput);
}

TEST_F(UICursorTest, DropDownOpenedAndChosenByTheCursor) {
  auto menu = rt::make<BkUIDropDownMenu>(300, 200, BkUIDropDownMenu::makeStrIdLabelArray({"north", "south", "west"}));
  menu->name = "menu";
  watcher->add(menu);
  makeCursor();
  cursor->addWidget(menu.get());  // the header's button and the entries, not the menu itself
  ASSERT_EQ(cursor->_lists[0]->widgets.size(), 4u);
  ASSERT_TRUE(cursor->jumpTo(menu->header->button.get()));
  watcher->take();
  press(SDLK_RETURN);
  frame();
  ASSERT_TRUE(menu->isOpen());
  EXPECT_EQ(watcher->_ui->focus, menu.get());
  press(SDLK_DOWN);
  press(SDLK_DOWN);
  EXPECT_EQ(cursor->getCurrentWidget(), menu->list[1].get());
  press(SDLK_RETURN);
  frame();
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(watcher->_ui->focus, nullptr);
  EXPECT_EQ(menu->get_selectedId().value_or(""), "south");
  const auto events = watcher->take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "click_dropdown menu south null"), 1);
}

TEST_F(UICursorTest, AScreenWithoutWidgetsKeepsTheCursorHidden) {
  makeCursor();
  cursor->addWidgetsFromUI(*watcher->_ui);
  cursor->findVisibleLocation(0);
  EXPECT_EQ(cursor->location, -1);
  EXPECT_FALSE(cursor->visible);
  EXPECT_EQ(walk({SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN}), (Names{"none", "none", "none"}));
  EXPECT_EQ(reports, (Names{"cursor_jump null", "cursor_jump null"}));
  EXPECT_FALSE(cursor->jumpToXY(10, 10));
  EXPECT_FALSE(cursor->removeWidget(nullptr));
}

TEST_F(UICursorTest, ASecondCursorSharesTheMouseWhichOutlivesThem) {
  makeCursor();
  rt::Ref<BkMouse> installed = BkG::mouse;
  auto second = rt::make<BkUICursor>(nullptr);
  EXPECT_EQ(second->_newMouse.get(), installed.get());
  second->destroy();
  cursor->destroy();
  EXPECT_EQ(BkG::mouse, installed);
  EXPECT_FALSE(cursor->_newMouse);
}

TEST_F(UICursorTest, AWidgetAtTheLeftEdgeGetsTheFingerOnItsRightMirrored) {
  auto button = rt::make<BkUIButton>(0, 300, std::string("edge"));
  button->name = "edge";
  watcher->add(button);
  makeCursor();
  cursor->addWidget(button.get());
  cursor->findVisibleLocation(0);
  EXPECT_EQ(cursor->x, button->x + button->get_width() + 2);
  EXPECT_TRUE(cursor->flipX);
}

using D = rt::Dynamic;
using testing::CountingFunction;
using testing::method;
using testing::methods;
using testing::readable;
using testing::reads;
using testing::staticMethod;
using testing::writable;

class UICursorListsTest : public UILayoutTest {
 protected:
  std::string at() const {
    IBkUIWidget* widget = cursor->getCurrentWidget();
    return widget ? widget->widgetName().value_or("?") : "none";
  }
  rt::Ref<BkUICursor> cursor;
};

TEST_F(UICursorListsTest, TheLayoutsCursorListsAreWalkedEachAsOneList) {
  auto ui = layout(R"(<data>
    <button id="top1" x="0" y="0" label="a"/>
    <button id="top2" x="200" y="0" label="b"/>
    <button id="low1" x="0" y="300" label="c"/>
    <button id="alone" x="400" y="300" label="d"/>
    <cursor>
      <list ids="low1"/>
      <list ids="top2,top1,missing"/>
    </cursor>
  </data>)");
  ASSERT_TRUE(ui->cursorLists);
  cursor = rt::make<BkUICursor>(nullptr, BkUICursor::INPUT_KEYS, BkUICursor::KEYS_TAB | BkUICursor::KEYS_ARROWS);
  watcher->add(cursor);
  cursor->addWidgetsFromUI(*ui);
  ASSERT_EQ(cursor->_lists.size(), 2u) << "one per list element; the widget in none is left out";
  EXPECT_EQ(cursor->_lists[0]->y, 0) << "sorted by position: the top list first";
  EXPECT_EQ(cursor->_lists[0]->widgets.size(), 2u) << "a name that matches nothing is skipped";
  EXPECT_EQ(cursor->listIndex, 0);
  EXPECT_EQ(at(), "top1") << "placed on the first widget of the first list";
  EXPECT_TRUE(cursor->visible);
  cursor->_doInput(1, 0);
  EXPECT_EQ(at(), "top2");
  cursor->_doInput(0, 1);
  EXPECT_EQ(at(), "low1") << "down enters the list below";
}

TEST_F(UICursorListsTest, ALayoutWithoutCursorListsGivesItsPointableWidgets) {
  auto ui = layout(R"(<data>
    <button id="one" x="0" y="0" label="a"/>
    <button id="two" x="0" y="100" label="b"/>
  </data>)");
  cursor = rt::make<BkUICursor>(nullptr);
  watcher->add(cursor);
  cursor->addWidgetsFromUI(*ui);
  ASSERT_EQ(cursor->_lists.size(), 1u);
  EXPECT_EQ(cursor->_lists[0]->widgets.size(), 2u);
  EXPECT_EQ(cursor->location, -1) << "not placed: the owner finds a visible widget next";
}

D idList(std::vector<int32_t> ids) {
  auto array = rt::make<rt::DynamicArray>();
  for (int32_t id : ids) array->push(D(id));
  return D(array);
}

TEST_F(UICursorListsTest, TheCursorAndItsInputsByName) {
  auto stick = rt::make<rt::AnonObject>();
  stick->set("id", D(19));
  stick->set("axis", D(1));
  stick->set("positive", D(true));
  const std::vector<testing::MemberRow> baseMembers =
      std::vector<testing::MemberRow>{writable("input", D(65)), writable("combos", idList({16})),
                                      writable("forbiddens", idList({17, 18}))} +
      methods({"destroy", "checkJustPressed", "checkJustReleased", "checkPressed", "checkCombos", "checkForbiddens",
               "pressed", "justPressed", "justReleased", "passCombosAndForbiddens", "equals"});
  testing::checkClasses({
      {"brindlekit.addons.ui.BkBaseMultiInput", [] { return std::vector<D>{}; },
       std::vector<testing::MemberRow>{reads("input", D(0)), reads("combos", D()), reads("forbiddens", D())} +
           baseMembers},
      {"brindlekit.addons.ui.BkMultiKey", [] { return std::vector<D>{D(65), idList({16})}; },
       std::vector<testing::MemberRow>{reads("input", D(65))} + baseMembers},
      {"brindlekit.addons.ui.BkMultiGamepad", [] { return std::vector<D>{D(), D(0)}; },
       std::vector<testing::MemberRow>{reads("gamepad", D()), writable("gamepad", D())} + baseMembers},
      {"brindlekit.addons.ui.BkMultiGamepadAnalogStick", [stick] { return std::vector<D>{D(), D(stick)}; },
       std::vector<testing::MemberRow>{reads("input", D(19)), readable("sInput"), readable("gamepad"),
                                       staticMethod("getStickInput")} +
           baseMembers},
      {"brindlekit.addons.ui.BkUICursor", [] { return std::vector<D>{D(), D(1), D(0x101)}; },
       std::vector<testing::MemberRow>{readable("keysUp"), readable("keysDown"), readable("keysLeft"),
                                       readable("keysRight"), readable("keysClick"), writable("keysClick", idList({})),
                                       reads("gamepad", D()), writable("gamepadAutoConnect", testing::enumValue("brindlekit.addons.ui.GamepadAutoConnectPreference", "LastActive")),
                                       writable("callback", CountingFunction().value), readable("_lists"),
                                       method("addWidgetsFromUI")}},
      {"brindlekit.addons.ui.CursorWidgetList", [] { return std::vector<D>{}; },
       {writable("x", D(3)), writable("y", D(4)), writable("width", D(30)), writable("height", D(40)),
        readable("widgets")}},
  });
  // The stick record by name, and the up arrows of a new keys cursor.
  const rt::ClassInfo* analog = rt::Type::resolveClass("brindlekit.addons.ui.BkMultiGamepadAnalogStick");
  ASSERT_TRUE(analog);
  const D record = rt::Reflect::getProperty(D(analog), "getStickInput").asFunction()->call({D("RIGHT_ANALOG_STICK_X_PLUS")});
  ASSERT_TRUE(record.isObject());
  EXPECT_EQ(rt::Reflect::getProperty(record, "id").toInt(), 20);
  EXPECT_EQ(rt::Reflect::getProperty(record, "positive").toString(), "true");
  EXPECT_TRUE(rt::Type::resolveEnum("brindlekit.addons.ui.XY"));
  cursor = rt::make<BkUICursor>(nullptr, BkUICursor::INPUT_KEYS, BkUICursor::KEYS_ARROWS);
  const D ups = rt::Reflect::getProperty(D(cursor), "keysUp");
  ASSERT_TRUE(ups.isArray());
  ASSERT_EQ(ups.asArray()->size(), cursor->keysUp.size());
  EXPECT_EQ(rt::Reflect::getProperty(ups.asArray()->get(0), "input").toInt(), cursor->keysUp[0]->input);
  cursor->destroy();
}

}  // namespace
}  // namespace brindlekit::test
