// The engine splash in a game made without its skip-splash flag: black
// background, keyboard off and no fixed step while it runs, the logo drawn
// part by part with the name in each part's colour, then the switch to the
// first state with everything put back and the keyboard on.
#include "AddonsTestSupport.h"
#include "brindlekit/input/BkKeyManager.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/BkSplash.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "display/Graphics.h"
#include "display/GraphicsCommand.h"

namespace brindlekit::addons_test {
namespace {

class SplashTest : public GameTest {
 protected:
  void TearDown() override {
    BkGame::splashNextState = nullptr;
    GameTest::TearDown();
  }
  BkKeyManager* keyboard() {
    for (const auto& manager : BkG::inputs->list) {
      if (auto* keys = dynamic_cast<BkKeyManager*>(manager.get())) return keys;
    }
    return nullptr;
  }
};

TEST_F(SplashTest, ShownOnceThenHandsOverToTheFirstState) {
  BkSplash::muted = true;
  BkGame::splashNextState = nullptr;
  rt::Ref<BkState> first;
  game = rt::make<BkGame>(1280, 720, [&] { return first = rt::make<BkState>(); }, 1.0, 100, 100, false);
  game->getTimer = [this] { return now; };
  stage->addChild(game);
  auto* splash = dynamic_cast<BkSplash*>(current());
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(BkG::cameras->get_bgColor(), 0xFF000000u);
  EXPECT_FALSE(BkG::fixedTimestep);
  EXPECT_FALSE(BkG::autoPause);
  ASSERT_NE(keyboard(), nullptr);
  EXPECT_FALSE(keyboard()->enabled);
  EXPECT_EQ(stage->numChildren(), 3);  // game, logo, name

  step();  // 10 ms: no part yet
  EXPECT_EQ(splash->_curPart, 0);
  for (int i = 0; i < 70; ++i) step();  // past 0.636 s: all five parts
  EXPECT_EQ(splash->_curPart, 5);
  int fills = 0;
  for (const auto& command : splash->_sprite->graphics()->commands()) {
    fills += command.kind == display::GraphicsCommand::Kind::BeginFill;
  }
  EXPECT_EQ(fills, BkAssets::LOGO_PARTS);
  for (int i = 0; i < 320 && current() == splash; ++i) step();
  ASSERT_EQ(current(), first.get());
  EXPECT_TRUE(BkG::fixedTimestep);
  EXPECT_TRUE(BkG::autoPause);
  EXPECT_TRUE(keyboard()->enabled);
  EXPECT_EQ(stage->numChildren(), 1);  // logo and name removed
  // A later reset goes straight to the first state.
  BkG::resetGame();
  step();
  EXPECT_EQ(dynamic_cast<BkSplash*>(current()), nullptr);
  BkSplash::muted = false;
}

}  // namespace
}  // namespace brindlekit::addons_test
