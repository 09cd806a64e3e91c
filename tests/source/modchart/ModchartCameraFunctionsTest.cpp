// Camera, HUD, health, receptor line, sprite removal and window functions,
// called from Lua against a small play.
#include "host/Application.h"
#include "host/Window.h"
#include "tests/source/modchart/ModchartTestSupport.h"

namespace beatwick::test {
namespace {

using ModchartCameraFunctionsTest = ModchartTest;

TEST_F(ModchartCameraFunctionsTest, CamerasMoveTurnAndZoom) {
  open("");
  brindlekit::BkCamera& game = *brindlekit::BkG::camera;
  ASSERT_TRUE(lua("setCamPosition(10.9, -3.7) setHudPosition(4, 5) setHudAngle(12.5) setHudZoom(1.25)").ok);
  // Camera positions lose their fraction towards zero, so -3.7 becomes -3 and not -4. The HUD's
  // angle and zoom below keep theirs.
  EXPECT_EQ(game.x, 10);
  EXPECT_EQ(game.y, -3);
  EXPECT_EQ(value("getCameraX()"), rt::Dynamic(10.0));
  EXPECT_EQ(value("getCameraY()"), rt::Dynamic(-3.0));
  EXPECT_EQ(value("getHudX() .. ',' .. getHudY()"), rt::Dynamic("4,5"));
  EXPECT_EQ(play->hud->angle, 12.5);
  EXPECT_EQ(play->hud->zoom, 1.25);

  ASSERT_TRUE(lua("setCamZoom(0.7)").ok);
  EXPECT_EQ(game.zoom, 0.7);
  ASSERT_TRUE(lua("setCamZoom(0)").ok);  // 0 is the engine's default zoom
  EXPECT_EQ(game.zoom, brindlekit::BkCamera::defaultZoom);

  ASSERT_TRUE(lua("setStrumlineY(555.5)").ok);
  // The receptor line keeps its half pixel, unlike the camera position.
  EXPECT_EQ(play->line->y, 555.5);

  // No camera is an error for the script, not a crash.
  brindlekit::BkG::camera = nullptr;
  EXPECT_NE(error("setCamZoom(1)").find("no game camera"), std::string::npos);
  play->hud = nullptr;
  EXPECT_NE(error("getHudX()").find("no HUD camera"), std::string::npos);
}

TEST_F(ModchartCameraFunctionsTest, HealthIsStoredUnlessItIsNotAFiniteNumber) {
  open("");
  ASSERT_TRUE(lua("setHealth(5)").ok);
  EXPECT_EQ(play->healthValue, 5);  // the play's own update cuts it to 2
  ASSERT_TRUE(lua("setHealth(-1)").ok);
  // Negative health is stored as given too; the setter applies no lower bound of its own.
  EXPECT_EQ(play->healthValue, -1);
  // In Lua these divisions raise no error: they give NaN and the two infinities, so the setter
  // itself has to refuse them.
  for (const char* bad : {"0/0", "1/0", "-1/0"}) {
    EXPECT_NE(error(std::string("setHealth(") + bad + ")").find("setHealth: argument 1 is"), std::string::npos);
    // The value from the last good call is still there, so the refusal comes before anything is
    // written.
    EXPECT_EQ(play->healthValue, -1) << bad;
  }
}

TEST_F(ModchartCameraFunctionsTest, DestroySpriteTakesOnlyScriptSpritesOffTheScreen) {
  open("");
  // The x of 33 is a marker: the last check of this test looks for it to tell whether the sprite
  // can still be reached.
  auto sprite = rt::make<brindlekit::BkSprite>(33, 0);
  ModchartState::luaSprites["bg"] = sprite;
  play->state->add(sprite);
  const int slot = play->slotOf(sprite.get());
  // An unknown or left-out id answers false and raises no error, unlike in the actor functions.
  EXPECT_EQ(value("destroySprite('nothing')"), rt::Dynamic(false));
  EXPECT_EQ(value("destroySprite()"), rt::Dynamic(false));
  EXPECT_EQ(value("destroySprite('bg')"), rt::Dynamic(true));
  EXPECT_EQ(play->slotOf(sprite.get()), -1);
  EXPECT_EQ((*play->state->members)[static_cast<size_t>(slot)], nullptr);  // the slot is emptied, not cut
  EXPECT_EQ(value("destroySprite('bg')"), rt::Dynamic(false)) << "gone by name as well";
  EXPECT_EQ(ModchartState::luaSprites.count("bg"), 0u);
  // Only the old x is ruled out, so an error passes as well as any other value.
  EXPECT_FALSE(lua("return getActorX('bg')").value == rt::Dynamic(33.0)) << "no longer reachable by its id";
}

// The application runs headless on a manual clock, so the window functions have a window to act on
// without a real screen. TearDown undoes SetUp in reverse: the play goes first, then the
// application.
class ModchartWindowTest : public ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    host::ApplicationOptions options;
    options.headless = true;
    options.manualClock = true;
    application = rt::make<host::Application>(options);
    host::WindowAttributes attributes;
    attributes.width = 1280;
    attributes.height = 720;
    window = &application->createWindow(attributes);
  }
  void TearDown() override {
    ModchartTest::TearDown();
    window = nullptr;
    application = nullptr;
  }

  rt::Ref<host::Application> application;
  // A plain pointer to the window that createWindow returned by reference; use it only while the
  // application is held.
  host::Window* window = nullptr;
};

TEST_F(ModchartWindowTest, WindowMovesAndResizesWithinItsDisplay) {
  window->simulateDisplay(1920, 1080);
  open("");
  ASSERT_TRUE(lua("setWindowPos(100, 200) resizeWindow(800, 600)").ok);
  EXPECT_EQ(value("getWindowX() .. ',' .. getWindowY()"), rt::Dynamic("100,200"));
  EXPECT_EQ(value("getWindowWidth() .. 'x' .. getWindowHeight()"), rt::Dynamic("800x600"));
  EXPECT_EQ(value("getScreenWidth() .. 'x' .. getScreenHeight()"), rt::Dynamic("1920x1080"));

  struct Case {
    const char* call;
    int x, y, width, height;
  };
  // The cases build on each other, so their order matters. Positions are held between 0 and
  // display minus window: 1920 - 800 = 1120 and 1080 - 600 = 480. Resizing leaves the position
  // alone, even at full display size, until the next setWindowPos finds 0 as the only place left.
  // Sizes are held between 1 and the display.
  const Case cases[] = {
      {"setWindowPos(-500, -20)", 0, 0, 800, 600},
      {"setWindowPos(5000, 5000)", 1120, 480, 800, 600},
      {"resizeWindow(99999, 99999)", 1120, 480, 1920, 1080},
      {"setWindowPos(50, 50)", 0, 0, 1920, 1080},  // a window as large as the display stays at 0
      {"resizeWindow(0, -5)", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(lua(c.call).ok) << c.call;
    EXPECT_EQ(window->x(), c.x) << c.call;
    EXPECT_EQ(window->y(), c.y) << c.call;
    EXPECT_EQ(window->width(), c.width) << c.call;
    EXPECT_EQ(window->height(), c.height) << c.call;
  }
}

TEST_F(ModchartWindowTest, WithoutAKnownDisplayScreenSizeIsZero) {
  open("");
  EXPECT_EQ(value("getScreenWidth() + getScreenHeight()"), rt::Dynamic(0.0));
  ASSERT_TRUE(lua("setWindowPos(-40, 30) resizeWindow(640, 480)").ok);
  // Without a display there are no bounds to hold the window to, so -40 stays, where the test
  // above had negative positions moved to 0.
  EXPECT_EQ(value("getWindowX() .. ',' .. getWindowY()"), rt::Dynamic("-40,30"));
  EXPECT_EQ(value("getWindowWidth()"), rt::Dynamic(640.0));
}

}  // namespace
}  // namespace beatwick::test
