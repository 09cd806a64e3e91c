// The UI state bases: layout hooks at build, rebuild after a resize (one
// update later for a screen, five for a sub-state), pending layout
// variables, text lookup.
#include <string>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/addons/ui/interfaces/IFireTongue.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit::addons_test {
namespace {

// Counts how often the layout hooks of a screen and a sub-state run, so that a rebuild shows as a
// number. The resize test works in a running game, because the countdown to a rebuild is spent by
// updates. The text tests follow a lookup from the shared provider to the fallback function and
// last to the flag itself. The provider has to be set before the screen starts and cleared before
// the local object it points to goes away.
class Screen : public BkUIState {
 public:
  int builds = 0;
  int cleanups = 0;

 protected:
  void buildUI() override { ++builds; }
  void cleanup() override { ++cleanups; }
};

class Panel : public BkUISubState {
 public:
  int builds = 0;

 protected:
  void buildUI() override { ++builds; }
};

class UIStateTest : public GameTest {};

TEST_F(UIStateTest, ResizeRebuildsAfterTheCountdownOnlyWhenAsked) {
  rt::Ref<Screen> screen;
  start([&] { return rt::Ref<BkState>(screen = rt::make<Screen>()); });
  EXPECT_EQ(screen->builds, 1);
  // The very first build already counts one cleanup, so cleanup() has to cope with nothing having
  // been built yet.
  EXPECT_EQ(screen->cleanups, 1);

  // Zeroed so that a re-measure would show: it would turn this 0 into 1024.
  BkG::scaleMode->gameSize->set(0, 0);
  screen->onResize(1024, 768);  // not asked: not even a re-measure
  step();
  EXPECT_EQ(screen->builds, 1);
  EXPECT_EQ(BkG::scaleMode->gameSize->x(), 0);

  screen->reload_ui_on_resize = true;
  screen->onResize(1024, 768);
  EXPECT_EQ(BkG::scaleMode->gameSize->x(), 1024);
  // The resize only marks the rebuild as pending; buildUI() runs in the next update.
  EXPECT_TRUE(screen->_reloadState.pending);
  step();
  EXPECT_EQ(screen->builds, 2);
  EXPECT_FALSE(screen->_reloadState.pending);

  auto panel = rt::make<Panel>();
  screen->openSubState(panel);
  step();
  EXPECT_TRUE(panel->reload_ui_on_resize);  // follows its screen
  panel->onResize(1024, 768);
  // Stops one update short, so a countdown that ends early fails here and one that ends late fails
  // below.
  for (int i = 0; i < 4; ++i) step();
  EXPECT_EQ(panel->builds, 1);
  step();
  EXPECT_EQ(panel->builds, 2);
}

TEST_F(UIStateTest, VariablesAndText) {
  auto screen = rt::make<Screen>();
  EXPECT_EQ(screen->getText("$TITLE"), "$TITLE");
  screen->setUIVariable("mode", "edit");
  ASSERT_NE(screen->_ui_vars, nullptr);
  EXPECT_EQ(screen->_ui_vars->at("mode"), "edit");
  screen->_cleanupUIVars();
  EXPECT_EQ(screen->_ui_vars, nullptr);
  screen->getTextFallback = [](const std::string& flag, const std::string& context, bool) {
    return context + ":" + flag;
  };
  // With no context given, the lookup passes "ui", which the fallback puts in front of the flag.
  EXPECT_EQ(screen->getText("$TITLE"), "ui:$TITLE");
  screen->destroy();
  EXPECT_TRUE(screen->destroyed);
}

// Puts the context in brackets, so a text shows both what was passed and that it came from here.
class Tongue : public IFireTongue {
 public:
  std::string get(const std::string& flag, const std::string& context, bool) override {
    return "[" + context + "]" + flag;
  }
  std::string getFont(const std::string& name) override { return name; }
  int32_t getFontSize(const std::string&, int32_t size) override { return size; }
  std::string locale() const override { return "en-us"; }
};

TEST_F(UIStateTest, TheSharedTongueGivesTextsAndDestroyLetsGoOfTheContainer) {
  Tongue tongue;
  BkUIState::static_tongue = &tongue;
  rt::Ref<BkUIState> screen;
  start([&] { return rt::Ref<BkState>(screen = rt::make<BkUIState>()); });
  EXPECT_EQ(screen->_tongue, &tongue);
  EXPECT_EQ(screen->getText("$TITLE", "menu"), "[menu]$TITLE");
  screen->getTextFallback = [](const std::string& flag, const std::string&, bool) { return "fallback " + flag; };
  EXPECT_EQ(screen->getText("$TITLE"), "[ui]$TITLE");  // the provider comes first

  auto panel = rt::make<BkUISubState>();
  screen->openSubState(panel);
  step();
  // The panel keeps the provider it took on opening, so clearing the static does not reach it.
  BkUIState::static_tongue = nullptr;
  EXPECT_EQ(panel->_tongue, &tongue);
  ASSERT_TRUE(panel->_ui);
  auto widget = rt::make<BkSprite>(5, 5);
  panel->_ui->add(widget);
  panel->forceScrollFactor(0, 0);
  EXPECT_EQ(widget->scrollFactor->x(), 0);
  EXPECT_EQ(widget->scrollFactor->y(), 0);
  EXPECT_EQ(panel->_ui->scrollFactor->x(), 0);

  // A reference of the test's own keeps the container readable after the screen has dropped its
  // one.
  rt::Ref<BkUI> ui = screen->_ui;
  ASSERT_TRUE(ui);
  screen->destroy();
  EXPECT_EQ(screen->_ui, nullptr);
  EXPECT_EQ(ui->_asset_index, nullptr);  // destroyed
  EXPECT_LT(screen->indexOf(ui.get()), 0);  // and out of the members
}

}  // namespace
}  // namespace brindlekit::addons_test
