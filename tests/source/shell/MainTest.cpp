// The root sprite: the game's size and zoom fitted to the window, the first
// screen, the frame-rate cap and the frame-rate counter.
#include <gtest/gtest.h>

#include "brindlekit/BkGame.h"
#include "brindlekit/util/BkSave.h"
#include "display/media/SharedObject.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "source/shell/Main.h"
#include "source/online/DiscordClient.h"
#include "source/menus/TitleState.h"
#include "source/settings/VestoEngineData.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

// Builds the root sprite on a stage of a chosen size and checks what it derives from that size,
// how it layers its children and how its frame-rate calls behave. Each test goes through startOn,
// which sets up the stage and the global Lib::current before it asks Main for the root. The
// engine's static BkG values and the saved settings are read next to the root's own fields, so
// both views of the size and the rates are compared. TearDown undoes the globals and ends the
// background thread before the base fixture cleans up.
class MainTest : public GameTest {
 protected:
  // Main::main takes no arguments, so the window size reaches it through Lib::current. That sprite
  // therefore has to be on the stage before the call.
  rt::Ref<Main> startOn(int width, int height) {
    stage = rt::make<display::Stage>(width, height);
    display::Lib::current = rt::make<display::Sprite>();
    stage->addChild(display::Lib::current);
    return Main::main();
  }
  void TearDown() override {
    // The null checks matter: the window-size test calls TearDown itself, and startOn may not have
    // run again when the framework calls it once more.
    if (display::Lib::current) display::Lib::current->removeChildren();
    if (stage) stage->removeChildren();
    display::Lib::current = nullptr;
    stage = nullptr;
    // The title screen started the presence thread.
    DiscordClient::stop();
    GameTest::TearDown();
  }
  rt::Ref<display::Stage> stage;
};

TEST_F(MainTest, FitsTheGameToTheWindow) {
  // The zoom is the smaller of width / 1280 and height / 720, and the game size is the window
  // divided by it. For 640x720 the ratios are 0.5 and 1, so the zoom is 0.5 and the game
  // 1280x1440; for 1600x720 they are 1.25 and 1, so the extra width goes to the game.
  struct Case {
    int width, height;
    double zoom;
    int gameWidth, gameHeight;
  } cases[] = {
      {1280, 720, 1.0, 1280, 720},
      {1920, 1080, 1.5, 1280, 720},
      {1600, 720, 1.0, 1600, 720},
      {640, 720, 0.5, 1280, 1440},
  };
  for (const Case& c : cases) {
    auto root = startOn(c.width, c.height);
    EXPECT_DOUBLE_EQ(root->zoom, c.zoom) << c.width << "x" << c.height;
    EXPECT_EQ(root->gameWidth, c.gameWidth) << c.width << "x" << c.height;
    EXPECT_EQ(root->gameHeight, c.gameHeight) << c.width << "x" << c.height;
    EXPECT_EQ(brindlekit::BkG::width, c.gameWidth);
    EXPECT_EQ(brindlekit::BkG::height, c.gameHeight);
    TearDown();
    SetUp();
  }
}

TEST_F(MainTest, CreatesTheGameWithItsFirstScreenThenTheCounterOnTop) {
  auto root = startOn(1280, 720);
  EXPECT_EQ(Main::current(), root.get());
  ASSERT_TRUE(root->game);
  EXPECT_EQ(root->getChildAt(0).get(), root->game.get());
  EXPECT_EQ(root->getChildAt(root->numChildren() - 1).get(), root->fpsCounter.get());
  EXPECT_NE(dynamic_cast<TitleState*>(brindlekit::BkG::get_state()), nullptr);
  EXPECT_EQ(brindlekit::BkG::updateFramerate, 120);
  EXPECT_EQ(brindlekit::BkG::drawFramerate, 120);
  EXPECT_DOUBLE_EQ(root->fpsCounter->x(), 10);
  EXPECT_DOUBLE_EQ(root->fpsCounter->y(), 3);
  EXPECT_EQ(root->fpsCounter->textColor(), 0xFFFFFFu);
  EXPECT_FALSE(root->fpsCounter->visible()) << "no \"fps\" setting: the counter starts hidden";
}

TEST_F(MainTest, TheCounterShowsAtStartWhenTheSettingSaysSo) {
  // The title screen binds the game's save as the game starts: the setting
  // is read from there.
  auto stored = rt::make<brindlekit::BkSave>();
  ASSERT_TRUE(stored->bind(TitleState::SAVE_NAME, std::string(TitleState::SAVE_PATH)));
  stored->data->set("fps", true);
  // Flushed before closeAll, so the setting is already stored when the open shared objects are
  // dropped and the game starts.
  ASSERT_TRUE(stored->flush());
  display::SharedObject::closeAll();
  auto root = startOn(1280, 720);
  EXPECT_TRUE(root->fpsCounter->visible());
}

TEST_F(MainTest, TheFrameRateCapIsTheStagesAndLeavesTheEngineRatesAlone) {
  auto root = startOn(1280, 720);
  root->setFPSCap(60);
  EXPECT_DOUBLE_EQ(root->getFPSCap(), 60);
  EXPECT_DOUBLE_EQ(stage->frameRate(), 60);
  EXPECT_EQ(brindlekit::BkG::updateFramerate, 120);
  EXPECT_EQ(brindlekit::BkG::drawFramerate, 120);

  VestoEngineData::data().set("fpsCap", 144);
  // Setting the value does not go through the root; initSave is the step after which the running
  // root's cap reads 144.
  VestoEngineData::initSave();
  EXPECT_DOUBLE_EQ(root->getFPSCap(), 144);
}

TEST_F(MainTest, TheCounterCountsTheTrailingSecondWhetherShownOrNot) {
  auto root = startOn(1280, 720);
  EXPECT_EQ(root->getFPS(), 0);
  root->toggleFPS(false);
  // 50 frames a second: the count of the trailing second, averaged with the
  // previous frame's count, settles at 50.
  for (int i = 0; i < 100; ++i) root->fpsCounter->countFrame(i * 20.0);
  EXPECT_EQ(root->getFPS(), 50);
  EXPECT_EQ(root->fpsCounter->text(), "FPS: 50");
  EXPECT_FALSE(root->fpsCounter->visible());
  // Dropping to 25 a second: the count follows within a second.
  for (int i = 1; i <= 30; ++i) root->fpsCounter->countFrame(99 * 20.0 + i * 40.0);
  // The last frame is at 1980 + 30 * 40 = 3180 ms. The second before it holds 25 frames, and so
  // does the one before the previous frame, so the average is 25 too.
  EXPECT_EQ(root->getFPS(), 25);

  // The colour carries an alpha byte, the text colour does not: 0xFFFF0000 becomes 0xFF0000.
  root->changeFPSColor(brindlekit::BkColor(static_cast<int32_t>(0xFFFF0000u)));
  EXPECT_EQ(root->fpsCounter->textColor(), 0xFF0000u);
  root->toggleFPS(true);
  EXPECT_TRUE(root->fpsCounter->visible());
}

}  // namespace
}  // namespace beatwick::test
