// The focus a drop-down gives to the screen's root container when it opens
// inside a nested layout or on a tab page: whatever way the menu leaves
// (removed, replaced, destroyed with what holds it, or dropped and freed),
// no container keeps its focus or its hold on the other widgets, and later
// focus changes never reach the menu. And the 0.01 s a new container waits
// before it takes input, on a clock the test steps.
#include <gtest/gtest.h>

#include <functional>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIDropDownMenu.h"
#include "brindlekit/addons/ui/BkUIRegion.h"
#include "brindlekit/addons/ui/BkUITabMenu.h"
#include "tests/brindlekit/addons/ui/UILayoutFixture.h"

namespace brindlekit::test {
namespace {

// A screen holding an OK button, a nested layout and a tab menu, each of the
// last two with a drop-down menu of two entries.
constexpr const char* kScreen = R"(<data>
  <button id="ok" x="600" y="600" label="OK"/>
  <layout id="inner" x="20" y="20">
    <dropdown id="menu"><data name="north" label="North"/><data name="south" label="South"/></dropdown>
  </layout>
  <tab_menu id="tabs" x="400" y="20" width="300" height="200">
    <tab name="one" label="One"/>
    <group name="one"><dropdown id="menu"><data name="east" label="East"/><data name="west" label="West"/></dropdown></group>
  </tab_menu>
</data>)";

class UIFocus : public UILayoutTest {
 protected:
  void SetUp() override {
    UILayoutTest::SetUp();
    freshScreen();
  }

 public:  // the ways a menu leaves reach these
  // The screen's root container, loaded anew (the old one leaves the screen).
  void freshScreen() {
    if (watcher->_ui) watcher->remove(watcher->_ui, true);
    watcher->_ui = layout(kScreen);
    watcher->add(watcher->_ui);
    frame();
  }
  BkUI& root() { return *watcher->_ui; }
  BkUIButton& ok() { return dynamic_cast<BkUIButton&>(*root().getAsset("ok")); }
  rt::Ref<BkUI> holderOf(const std::string& place) {
    if (place == "nested layout") return rt::dynamicCast<BkUI>(root().getAsset("inner"));
    auto tabs = rt::dynamicCast<BkUITabMenu>(root().getAsset("tabs"));
    return tabs ? rt::dynamicCast<BkUI>(tabs->getTabGroup("one")) : nullptr;
  }
  // Opens the menu with a click on its header, as a player does.
  void open(BkUIDropDownMenu& menu) {
    click(static_cast<int>(menu.header->x + 5), static_cast<int>(menu.header->y + 5));
  }
  // Focus changes after the menu left: each reads the focus it replaces.
  void changeFocus() {
    root().set_focus(&ok());
    root().set_focus(nullptr);
    auto other = rt::make<BkUIDropDownMenu>(0, 400, BkUIDropDownMenu::makeStrIdLabelArray({"up", "down"}));
    root().addAsset(other, "other");
    other->showList(true);
    EXPECT_EQ(root().focus, other.get());
    other->showList(false);
    root().removeAsset("other");
    frame();
  }
};

TEST_F(UIFocus, AMenuThatLeavesTakesTheRootFocusAndItsHoldWithIt) {
  struct Leave {
    const char* how;
    std::function<void(UIFocus&, const std::string& place)> run;
  };
  const Leave leaves[] = {
      {"removed", [](UIFocus& t, const std::string& place) { t.holderOf(place)->removeAsset("menu"); }},
      {"replaced",
       [](UIFocus& t, const std::string& place) {
         t.holderOf(place)->replaceAsset(
             "menu", rt::make<BkUIDropDownMenu>(0, 0, BkUIDropDownMenu::makeStrIdLabelArray({"left", "right"})));
       }},
      {"destroyed with what holds it",
       [](UIFocus& t, const std::string& place) {
         if (place == "nested layout") {
           t.holderOf(place)->destroy();
           t.root().removeAsset("inner", false);
         } else {
           t.root().getAsset("tabs")->destroy();
           t.root().removeAsset("tabs", false);
         }
       }},
      {"holder removed", [](UIFocus& t, const std::string& place) {
         t.root().removeAsset(place == "nested layout" ? "inner" : "tabs");
       }},
  };
  for (const char* place : {"nested layout", "tab page"}) {
    for (const Leave& leave : leaves) {
      SCOPED_TRACE(std::string(place) + ", " + leave.how);
      freshScreen();
      rt::Ref<BkUI> holder = holderOf(place);
      ASSERT_TRUE(holder);
      auto* menu = dynamic_cast<BkUIDropDownMenu*>(holder->getAsset("menu", false).get());
      ASSERT_TRUE(menu);
      open(*menu);
      ASSERT_TRUE(menu->isOpen());
      EXPECT_EQ(root().focus, menu);        // the root's focus, not the holder's
      EXPECT_EQ(holder->focus, nullptr);
      EXPECT_TRUE(ok().skipButtonUpdate);   // the open list holds the others back
      EXPECT_FALSE(menu->header->button->skipButtonUpdate);  // but not its own header
      holder = nullptr;
      leave.run(*this, place);
      EXPECT_EQ(root().focus, nullptr);
      EXPECT_FALSE(ok().skipButtonUpdate);
      changeFocus();
    }
  }
}

TEST_F(UIFocus, OnATabPageTheOpenMenuStillClosesFromItsHeader) {
  auto* menu = dynamic_cast<BkUIDropDownMenu*>(holderOf("tab page")->getAsset("menu", false).get());
  ASSERT_TRUE(menu);
  open(*menu);
  ASSERT_TRUE(menu->isOpen());
  open(*menu);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(root().focus, nullptr);
  EXPECT_FALSE(ok().skipButtonUpdate);
}

TEST_F(UIFocus, AFocusedWidgetFreedWithoutLeavingByTheContainerIsForgotten) {
  // A menu in a plain group, taken out of the group and dropped: no
  // container operation saw it go, the last reference did.
  auto group = rt::make<BkUIGroup>();
  root().addAsset(group, "panel");
  auto menu = rt::make<BkUIDropDownMenu>(100, 300, BkUIDropDownMenu::makeStrIdLabelArray({"one", "two"}));
  group->add(menu);
  menu->showList(true);
  ASSERT_EQ(root().focus, menu.get());
  ASSERT_TRUE(ok().skipButtonUpdate);
  group->remove(menu, true);
  menu = nullptr;
  EXPECT_EQ(root().focus, nullptr);
  EXPECT_FALSE(ok().skipButtonUpdate);
  changeFocus();
}

// Counts the frames it is updated in.
class CountedRegion : public BkUIRegion {
 public:
  void update(double elapsed) override {
    ++updates;
    BkUIRegion::update(elapsed);
  }
  int updates = 0;
};

class UIInputDelay : public RunningGameTest<TranscriptScreen> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    startGame(1280, 720, 250, 250);  // one step of 0.004 s a frame
    ASSERT_TRUE(watcher);
    watcher->_ui = rt::make<BkUI>(pugi::xml_node(), watcher.get());
    watcher->add(watcher->_ui);
    watcher->_ui->load(pugi::xml_node());
  }
  // A container with a counting widget, put where `key` was.
  rt::Ref<CountedRegion> containerWithCounter(rt::Ref<BkUI>& into) {
    into = rt::make<BkUI>(pugi::xml_node(), watcher->_ui.get(), watcher->_ui.get());
    into->load(pugi::xml_node());
    auto counted = rt::make<CountedRegion>();
    into->addAsset(counted, "counted");
    return counted;
  }
};

TEST_F(UIInputDelay, ANewContainerWaitsPastTenMillisecondsAfterTheFocusMoved) {
  BkUI& root = *watcher->_ui;
  rt::Ref<BkUI> first;
  containerWithCounter(first);
  root.addAsset(first, "page");
  auto menu = rt::make<BkUIDropDownMenu>(0, 0, BkUIDropDownMenu::makeStrIdLabelArray({"one", "two"}));
  first->addAsset(menu, "menu");
  for (int i = 0; i < 4; ++i) frame(4);
  menu->showList(true);
  ASSERT_EQ(root.focus, menu.get());

  // The page holding the open menu is replaced by a new one: the focus goes
  // with the old page, and the new page waits its own 0.01 s of frame time.
  rt::Ref<BkUI> second;
  rt::Ref<CountedRegion> counted = containerWithCounter(second);
  root.replaceAsset("page", second);
  EXPECT_EQ(root.focus, nullptr);
  ASSERT_DOUBLE_EQ(BkG::elapsed, 0.004);
  const int expected[] = {0, 0, 1, 2};  // sums 0.004 and 0.008 wait; 0.012 updates
  for (int step = 0; step < 4; ++step) {
    frame(4);
    EXPECT_EQ(counted->updates, expected[step]) << "frame " << step + 1;
    EXPECT_EQ(second->do_safe_input_delay, step < 2) << "frame " << step + 1;
  }
  // A focus change does not start the wait again.
  auto other = rt::make<BkUIDropDownMenu>(0, 0, BkUIDropDownMenu::makeStrIdLabelArray({"three"}));
  second->addAsset(other, "other");
  other->showList(true);
  other->showList(false);
  frame(4);
  EXPECT_EQ(counted->updates, 3);
}

}  // namespace
}  // namespace brindlekit::test
