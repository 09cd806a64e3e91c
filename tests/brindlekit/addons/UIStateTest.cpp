// The UI state bases: layout hooks at build, rebuild after a resize (one
// update later for a screen, five for a sub-state), pending layout
// variables, text lookup.
#include <string>

#include "AddonsTestSupport.h"
#include "brindlekit/addons/ui/BkUIState.h"
#include "brindlekit/addons/ui/BkUISubState.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

namespace brindlekit::addons_test {
namespace {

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
  EXPECT_EQ(screen->cleanups, 1);

  BkG::scaleMode->gameSize->set(0, 0);
  screen->onResize(1024, 768);  // not asked: not even a re-measure
  step();
  EXPECT_EQ(screen->builds, 1);
  EXPECT_EQ(BkG::scaleMode->gameSize->x(), 0);

  screen->reload_ui_on_resize = true;
  screen->onResize(1024, 768);
  EXPECT_EQ(BkG::scaleMode->gameSize->x(), 1024);
  EXPECT_TRUE(screen->_reloadState.pending);
  step();
  EXPECT_EQ(screen->builds, 2);
  EXPECT_FALSE(screen->_reloadState.pending);

  auto panel = rt::make<Panel>();
  screen->openSubState(panel);
  step();
  EXPECT_TRUE(panel->reload_ui_on_resize);  // follows its screen
  panel->onResize(1024, 768);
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
  EXPECT_EQ(screen->getText("$TITLE"), "ui:$TITLE");
  screen->destroy();
  EXPECT_TRUE(screen->destroyed);
}

}  // namespace
}  // namespace brindlekit::addons_test
