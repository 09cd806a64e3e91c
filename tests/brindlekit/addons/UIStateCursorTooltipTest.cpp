// The UI screens' own tooltip manager and cursor: made in create, the cursor
// drawn over the root layout on its first visible widget and hidden while a
// sub-state is open (when asked), cursor reports reaching getEvent, the
// manager gone with the screen, and a sub-state showing the mouse.
#include <string>
#include <vector>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/input/mouse/BkMouse.h"

namespace brindlekit::addons_test {
namespace {

// A screen whose root layout holds two buttons, the first hidden.
class ButtonScreen : public BkUIState {
 public:
  std::vector<std::string> events;
  void getEvent(const std::string& name, const rt::Dynamic& sender, const rt::Dynamic&,
                const BkUIParams&) override {
    auto* widget = sender.isInstance() ? dynamic_cast<IBkUIWidget*>(sender.asInstance().get()) : nullptr;
    events.push_back(name + " " + (widget ? widget->widgetName().value_or("?") : std::string("null")));
  }

 protected:
  void buildUI() override {
    _ui = rt::make<BkUI>(pugi::xml_node(), this);
    for (const char* name : {"hidden", "shown"}) {
      auto button = rt::make<BkUIButton>(100, name == std::string("hidden") ? 100 : 200, std::string(name));
      button->name = name;
      _ui->add(button);
    }
    static_cast<BkSprite*>(_ui->memberSlots()->at(0).get())->visible = false;
    add(_ui);
  }
};

class Panel : public BkUISubState {};

class UIStateCursorTooltipTest : public GameTest {
 protected:
  // Starts on a button screen with the cursor on, hidden while a sub-state is open.
  void startWithCursor() {
    start([this] {
      screen = rt::make<ButtonScreen>();
      screen->_makeCursor = true;
      screen->hideCursorOnSubstate = true;
      return rt::Ref<BkState>(screen);
    });
  }
  rt::Ref<ButtonScreen> screen;
};

TEST_F(UIStateCursorTooltipTest, TheCursorSitsOverTheLayoutOnItsFirstVisibleWidget) {
  startWithCursor();
  ASSERT_TRUE(screen->cursor);
  ASSERT_TRUE(screen->tooltips);
  const auto& members = *screen->members;
  const auto layoutAt = std::find(members.begin(), members.end(), screen->_ui);
  const auto cursorAt = std::find(members.begin(), members.end(), screen->cursor);
  ASSERT_NE(cursorAt, members.end());
  EXPECT_LT(layoutAt, cursorAt);  // drawn over the widgets
  ASSERT_TRUE(screen->cursor->getCurrentWidget());
  EXPECT_EQ(screen->cursor->getCurrentWidget()->widgetName().value_or(""), "shown");
  screen->cursor->callback("cursor_click", screen->cursor->getCurrentWidget());
  EXPECT_EQ(screen->events, (std::vector<std::string>{"cursor_click shown"}));

  screen->openSubState(rt::make<Panel>());
  step();
  EXPECT_FALSE(screen->cursor->visible);
  screen->closeSubState();
  step();
  EXPECT_TRUE(screen->cursor->visible);
}

TEST_F(UIStateCursorTooltipTest, ACursorHiddenBeforeTheSubStateStaysHidden) {
  startWithCursor();
  screen->cursor->visible = false;
  screen->openSubState(rt::make<Panel>());
  step();
  screen->closeSubState();
  step();
  EXPECT_FALSE(screen->cursor->visible);
}

TEST_F(UIStateCursorTooltipTest, WithoutACursorOrLayoutTheScreenStillHasTooltips) {
  rt::Ref<BkUIState> screen;
  start([&] { return rt::Ref<BkState>(screen = rt::make<BkUIState>()); });
  EXPECT_FALSE(screen->cursor);
  ASSERT_TRUE(screen->tooltips);
  rt::Ref<BkUITooltipManager> tooltips = screen->tooltips;
  auto panel = rt::make<Panel>();
  BkG::mouse->visible = false;
  screen->openSubState(panel);
  step();
  EXPECT_TRUE(panel->tooltips);
  EXPECT_EQ(panel->tooltips->subState, panel.get());
  EXPECT_TRUE(BkG::mouse->visible);  // a sub-state shows the pointer
  screen->destroy();
  EXPECT_FALSE(screen->tooltips);
  EXPECT_FALSE(tooltips->tooltip);  // the manager let go of everything
}

}  // namespace
}  // namespace brindlekit::addons_test
