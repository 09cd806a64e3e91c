// The drop-down menu on a running UI screen: layout of its entries, the
// direction it opens, choosing by mouse, focus while open, and entries
// replaced, hidden and missing.
#include <gtest/gtest.h>

#include <functional>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "tests/brindlekit/addons/ui/UIScreenFixture.h"

namespace brindlekit::test {
namespace {

using Events = std::vector<std::string>;
using Direction = BkUIDropDownMenuDropDirection;

// Builds drop-down menus on a running screen, drives them with real clicks or setters, and checks
// geometry, selection, reports and focus. A choice leaves by two separate paths: the menu's
// callback, which fills chosen, and the event the screen records, which a test reads with
// watcher->take(). Tests that count events call take() just before the click they study, so that
// earlier events stay out of the count. The root container made in SetUp holds the focus while a
// list is open, and focus() reads it back.
class UIDropDownTest : public UIScreenTest {
 protected:
  void SetUp() override {
    // Has to come first: the lines below already use watcher.
    UIScreenTest::SetUp();
    // A root container, so an open list has a focus to hold.
    watcher->_ui = rt::make<BkUI>(pugi::xml_node(), watcher.get());
    watcher->add(watcher->_ui);
  }
  // With indexIds the ids are positions ("0", "1", "2"); without it each label is its own id, so
  // choosing "west" reports "west". The name "menu" given here is the one that appears in the
  // recorded events.
  rt::Ref<BkUIDropDownMenu> menuAt(double x, double y, const std::vector<std::string>& labels, bool indexIds = false) {
    auto menu = rt::make<BkUIDropDownMenu>(x, y, BkUIDropDownMenu::makeStrIdLabelArray(labels, indexIds),
                                           [this](const std::string& id) { chosen.push_back(id); });
    return put(menu, "menu");
  }
  // The default offset of 5 pixels lands inside both a header 20 pixels high and an entry 19 high:
  // a header at (40, 50) is clicked at (45, 55).
  void clickOn(const BkSprite& sprite, double dx = 5, double dy = 5) {
    click(static_cast<int>(sprite.x + dx), static_cast<int>(sprite.y + dy));
  }
  IBkUIWidget* focus() const { return watcher->_ui->focus; }

  // Ids passed to the callback, in order. A selection made from code adds nothing here.
  std::vector<std::string> chosen;
};

TEST_F(UIDropDownTest, EntriesSitUnderTheHeaderAndTheFirstIsSelected) {
  auto menu = menuAt(40, 50, {"a", "b", "c"}, true);
  EXPECT_EQ(menu->header->text->text, "a");
  EXPECT_EQ(menu->get_selectedId().value_or("null"), "0");
  EXPECT_EQ(menu->get_selectedLabel().value_or("null"), "a");
  ASSERT_EQ(menu->list.size(), 3u);
  // Entries are inset one pixel within the panel: x is 40 + 1 and the width 120 - 2. They start
  // below the 20-pixel header, at 50 + 20 = 70, and repeat every 20 pixels, so a height of 19
  // leaves a one-pixel gap.
  for (size_t i = 0; i < menu->list.size(); ++i) {
    const BkUIButton& entry = *menu->list[i];
    EXPECT_EQ(entry.name.value_or(""), std::to_string(i));
    EXPECT_EQ(entry.get_width(), 118);
    EXPECT_EQ(entry.get_height(), 19);
    EXPECT_EQ(entry.x, 41);
    EXPECT_EQ(entry.y, 70 + 20 * static_cast<double>(i));
    EXPECT_FALSE(entry.visible);
  }
  EXPECT_EQ(menu->dropPanel->get_width(), 120);
  EXPECT_EQ(menu->dropPanel->get_height(), 60);
  EXPECT_EQ(menu->dropPanel->y, 70);
  EXPECT_FALSE(menu->isOpen());
  // The header's hit area spans the header; its arrow square stays at the right end.
  EXPECT_EQ(menu->header->button->x, 40);
  EXPECT_EQ(menu->header->button->get_width(), 120);
}

TEST_F(UIDropDownTest, DirectionFollowsTheRoomLeftOrTheSetting) {
  std::vector<std::string> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back("entry" + std::to_string(i));
  // The cases below are worked out for this screen height, so another height would make them
  // meaningless.
  ASSERT_EQ(BkG::height, 720);
  struct Case {
    double y;
    Direction direction;
    bool up;
  };
  // Twenty entries need 400 pixels below a header of 20. At y 301 that makes 721, one too many, so
  // Automatic turns upwards. An explicit direction wins over the room left: Up at y 10 puts the
  // panel's top at -390.
  const Case cases[] = {
      {300, Direction::Automatic, false},  // 300 + 400 + 20 = 720: not greater
      {301, Direction::Automatic, true},   {301, Direction::Down, false},
      {10, Direction::Up, true},
  };
  for (const Case& c : cases) {
    auto menu = menuAt(0, c.y, twenty);
    // Set after construction, so the panel and entries must follow the new direction.
    menu->set_dropDirection(c.direction);
    EXPECT_EQ(menu->dropsUp(), c.up) << c.y;
    const double panelTop = c.up ? c.y - 400 : c.y + 20;
    EXPECT_EQ(menu->dropPanel->y, panelTop) << c.y;
    // The entries keep their order when the list opens upwards: the last one is still 380 pixels
    // below the panel's top, next to the header.
    EXPECT_EQ(menu->list.back()->y, panelTop + 19 * 20) << c.y;
    watcher->remove(menu, true);
    menu->destroy();
  }
}

TEST_F(UIDropDownTest, ChoosingByMouseSelectsClosesAndReportsOnce) {
  auto menu = menuAt(40, 50, {"north", "south", "west"});
  // The params travel with the event as its last field, seen below as [opponent].
  menu->set_params(rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic("opponent")}));
  clickOn(*menu->header);
  ASSERT_TRUE(menu->isOpen());
  EXPECT_EQ(focus(), menu.get());
  for (const auto& entry : menu->list) EXPECT_TRUE(entry->visible && entry->active);
  watcher->take();
  clickOn(*menu->list[2]);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(focus(), nullptr);
  EXPECT_EQ(menu->header->text->text, "west");
  EXPECT_EQ(menu->get_selectedId().value_or(""), "west");
  EXPECT_EQ(chosen, (std::vector<std::string>{"west"}));
  // The list buttons report nothing of their own.
  Events events = watcher->take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "click_dropdown menu west [opponent]"), 1) << events.size();
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("_button ?") == 0; }),
            0);
}

TEST_F(UIDropDownTest, HeaderTogglesAndAClickOutsideClosesWithoutAChoice) {
  auto menu = menuAt(40, 50, {"north", "south"});
  clickOn(*menu->header);
  EXPECT_TRUE(menu->isOpen());
  clickOn(*menu->header);
  EXPECT_FALSE(menu->isOpen());
  clickOn(*menu->header);
  watcher->take();
  // Well clear of the open menu, which covers x 40 to 160 and y 50 to 110.
  click(900, 600);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(focus(), nullptr);
  EXPECT_TRUE(chosen.empty());
  Events events = watcher->take();
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("click_dropdown") == 0; }),
            0);
  EXPECT_EQ(menu->get_selectedId().value_or(""), "north");
}

TEST_F(UIDropDownTest, SelectionFromCodeAndSilencedMenus) {
  auto menu = menuAt(40, 50, {"a", "b", "c"});
  // Selecting by label moves the id and the header text along with it, but does not run the
  // callback.
  menu->set_selectedLabel(std::string("b"));
  EXPECT_EQ(menu->get_selectedId().value_or(""), "b");
  EXPECT_EQ(menu->header->text->text, "b");
  menu->set_selectedId(std::string("nothing"));  // no such entry: unchanged
  EXPECT_EQ(menu->get_selectedId().value_or(""), "b");
  EXPECT_TRUE(chosen.empty());
  // Silences only the event to the screen; the callback still receives the choice.
  menu->broadcastToBkUI = false;
  watcher->take();
  clickOn(*menu->header);
  clickOn(*menu->list[2]);
  EXPECT_EQ(chosen, (std::vector<std::string>{"c"}));
  Events events = watcher->take();
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.find("click_dropdown") == 0; }),
            0);
}

TEST_F(UIDropDownTest, NewDataReusesAddsAndDropsEntries) {
  auto menu = menuAt(40, 50, {"a", "b", "c"});
  // These references keep both buttons alive across setData, so the checks below can compare
  // identity and ask about a button the menu has dropped.
  rt::Ref<BkUIButton> first = menu->list[0];
  rt::Ref<BkUIButton> last = menu->list[2];
  BkUIDropDownMenu::Entries two = BkUIDropDownMenu::makeStrIdLabelArray({"x", "y"});
  menu->setData(&two);
  ASSERT_EQ(menu->list.size(), 2u);
  EXPECT_EQ(menu->list[0], first);
  EXPECT_EQ(first->getLabel()->text, "x");
  EXPECT_FALSE(menu->hasThis(rt::Dynamic(last)));
  EXPECT_EQ(menu->header->text->text, "x");
  EXPECT_EQ(menu->dropPanel->get_height(), 40);
  BkUIDropDownMenu::Entries four = BkUIDropDownMenu::makeStrIdLabelArray({"p", "q", "r", "s"});
  // Growing from two entries to four on a closed menu: the added buttons must start hidden, take
  // the next rows (the fourth at 130) and answer clicks like the first ones.
  menu->setData(&four);
  ASSERT_EQ(menu->list.size(), 4u);
  EXPECT_FALSE(menu->list[3]->visible);
  EXPECT_EQ(menu->list[3]->y, 70 + 3 * 20);
  clickOn(*menu->header);
  clickOn(*menu->list[3]);
  EXPECT_EQ(chosen, (std::vector<std::string>{"s"}));
}

TEST_F(UIDropDownTest, HidingAnOpenMenuKeepsItOpen) {
  auto menu = menuAt(40, 50, {"a", "b"});
  clickOn(*menu->header);
  // Open state and visibility are separate: hiding takes the header off the screen but leaves the
  // list open, so showing the menu again brings its entries back.
  menu->set_visible(false);
  EXPECT_FALSE(menu->header->visible);
  EXPECT_TRUE(menu->isOpen());
  menu->set_visible(true);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_TRUE(menu->list[1]->visible);
}

TEST_F(UIDropDownTest, AMenuWithoutEntriesOpensAndClosesEmpty) {
  auto menu = menuAt(40, 50, {});
  EXPECT_TRUE(menu->list.empty());
  EXPECT_FALSE(menu->get_selectedId().has_value());
  EXPECT_EQ(menu->header->text->text, "");
  clickOn(*menu->header);
  EXPECT_TRUE(menu->isOpen());
  click(900, 600);
  EXPECT_FALSE(menu->isOpen());
  // An empty list of entries, passed by a valid pointer, is accepted as data too.
  BkUIDropDownMenu::Entries none;
  menu->setData(&none);
  EXPECT_TRUE(menu->list.empty());
  EXPECT_TRUE(chosen.empty());
}

TEST(StrNameLabelTest, NullsBecomeEmptyAndSortingComparesText) {
  StrNameLabel blank(std::nullopt, std::nullopt);
  EXPECT_EQ(blank.name, "");
  EXPECT_EQ(blank.label, "");
  StrNameLabel a("a", "zeta"), b("b", "alpha");
  EXPECT_EQ(StrNameLabel::sortByName(a, b), -1);
  EXPECT_EQ(StrNameLabel::sortByName(b, a), 1);
  EXPECT_EQ(StrNameLabel::sortByName(a, a), 0);
  // The labels run opposite to the names, so this result differs from sortByName and shows which
  // field is compared.
  EXPECT_EQ(StrNameLabel::sortByLabel(a, b), 1);
  EXPECT_EQ(a.toString(), "(name: a | label: zeta)");
  EXPECT_EQ(a.copy()->label, "zeta");
}

TEST_F(UIDropDownTest, RemovingOrReplacingTheFocusedWidgetClearsTheFocus) {
  BkUI& ui = *watcher->_ui;
  ui.load(pugi::xml_node());
  auto button = rt::make<BkUIButton>(0, 200, std::string("OK"));
  ui.addAsset(button, "ok");
  auto makeMenu = [](double x) {
    return rt::make<BkUIDropDownMenu>(x, 50, BkUIDropDownMenu::makeStrIdLabelArray({"north", "south"}));
  };
  struct Case {
    const char* what;
    std::function<void(const rt::Ref<BkUIDropDownMenu>&)> leave;
  };
  // Each way out finds the menu by the name "menu", so the loop must add it under that name first.
  // The false in the second case keeps the removed menu from being destroyed.
  const Case cases[] = {
      {"removed and destroyed", [&](const rt::Ref<BkUIDropDownMenu>&) { ui.removeAsset("menu"); }},
      {"removed and kept", [&](const rt::Ref<BkUIDropDownMenu>&) { ui.removeAsset("menu", false); }},
      {"replaced", [&](const rt::Ref<BkUIDropDownMenu>&) { ui.replaceAsset("menu", makeMenu(300)); }},
  };
  for (const Case& c : cases) {
    auto menu = makeMenu(40);
    ui.addAsset(menu, "menu");
    clickOn(*menu->header);
    ASSERT_EQ(focus(), menu.get()) << c.what;
    EXPECT_TRUE(button->skipButtonUpdate) << c.what;  // the open list holds the others back
    c.leave(menu);
    EXPECT_EQ(focus(), nullptr) << c.what;
    EXPECT_FALSE(button->skipButtonUpdate) << c.what;  // and lets them go with the focus
    // Frees the name for the next round; after "replaced" it still belongs to the new menu.
    ui.removeAsset("menu");
  }
  // A focus inside a group that leaves goes with it.
  auto group = rt::make<BkUIGroup>();
  auto inner = makeMenu(40);
  group->add(inner);
  ui.addAsset(group, "panel");
  // Focus is set directly on the nested menu, while the removal below names only the group around
  // it.
  ui.set_focus(inner.get());
  ui.removeAsset("panel");
  EXPECT_EQ(focus(), nullptr);
  // Another widget leaving keeps the focus.
  auto kept = makeMenu(40);
  ui.addAsset(kept, "kept");
  ui.set_focus(kept.get());
  ui.removeAsset("ok");
  EXPECT_EQ(focus(), kept.get());
}

}  // namespace
}  // namespace brindlekit::test
