/*
 * Checks the bridge between a host window and a display stage in both directions. Window size,
 * input, focus and full-screen changes enter through StageHost and come out as stage properties
 * and events, while the stage's frame rate and display state go back to the application when a
 * frame advances. Alerts the system cannot show become boxes on the stage that take input ahead of
 * the game. Most tests run headless and call the host's handlers directly; the software drawing
 * test also opens a real window when a display is there. A window must exist before the StageHost
 * is built on the application.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/Bitmap.h"
#include "display/BitmapData.h"
#include "display/Lib.h"
#include "display/SoftwareStageRenderer.h"
#include "display/Sprite.h"
#include "display/StageHost.h"
#include "display/events/KeyboardEvent.h"
#include "display/events/MouseEvent.h"
#include "../host/SystemAllocations.h"
#include "host/Application.h"
#include "host/Window.h"

using display::Event;

namespace {

using hosttest::SystemAllocations;

class StageHostTest : public ::testing::Test {
 protected:
  // The first option makes the application headless; the software drawing test passes false there
  // to get a real window.
  StageHostTest() : app(rt::make<host::Application>(host::ApplicationOptions{true, true, 1})) {
    host::WindowAttributes attributes;
    attributes.width = 320;
    attributes.height = 200;
    app->createWindow(attributes);
  }
  // StageHost is built on a reference to the application. As a fixture member it outlives the
  // hosts, which are locals of the test bodies.
  rt::Ref<host::Application> app;
};

TEST_F(StageHostTest, StageTakesWindowSizeAndGetsOneEnterFramePerFrame) {
  // The stage starts at 1 by 1, so 320 by 200 can only have come from the window.
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  EXPECT_EQ(stage->stageWidth(), 320);
  EXPECT_EQ(stage->stageHeight(), 200);
  EXPECT_EQ(stageHost.renderer(), nullptr);  // headless: no GL
  EXPECT_EQ(stage->color, 0x000000u) << "the bands around the game take the window's black";
  ASSERT_TRUE(display::Lib::current);
  EXPECT_EQ(display::Lib::current->stage(), stage.get());

  auto sprite = rt::make<display::Sprite>();
  stage->addChild(sprite);
  int frames = 0;
  sprite->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  app->advanceFrame(1000.0 / 60);
  app->advanceFrame(1000.0 / 60);
  EXPECT_EQ(frames, 2);
}

TEST_F(StageHostTest, InputAndWindowEventsBecomeStageEvents) {
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  stage->removeChildren();  // only the objects of this test
  auto focused = rt::make<display::Sprite>();
  stage->addChild(focused);
  // Key events are sent to the focused object, so without this the key-down listener on the sprite
  // would hear nothing.
  stage->setFocus(focused.get());

  std::string log;
  focused->addEventListener(display::KeyboardEvent::KEY_DOWN, [&](Event& e) {
    auto& key = static_cast<display::KeyboardEvent&>(e);
    log += "down" + std::to_string(key.keyCode) + (key.shiftKey ? "+shift " : " ");
  });
  stage->addEventListener(display::KeyboardEvent::KEY_UP, [&](Event& e) {  // bubbles up from the focus
    log += "up" + std::to_string(static_cast<display::KeyboardEvent&>(e).keyCode) + " ";
  });
  stage->addEventListener(display::MouseEvent::RIGHT_MOUSE_DOWN, [&](Event& e) {
    auto& m = static_cast<display::MouseEvent&>(e);
    log += "right@" + std::to_string(int(m.stageX)) + "," + std::to_string(int(m.stageY)) + " ";
  });
  focused->addEventListener(Event::DEACTIVATE, [&](Event&) { log += "deactivate "; });
  focused->addEventListener(Event::ACTIVATE, [&](Event&) { log += "activate "; });
  stage->addEventListener(Event::RESIZE, [&](Event&) { log += "resize "; });

  host::KeyboardEvent key;
  key.keyCode = 65;
  key.shiftKey = true;
  stageHost.onKeyDown(key);
  key.shiftKey = false;
  stageHost.onKeyUp(key);
  host::MouseEvent mouse;
  mouse.x = 12;
  mouse.y = 34;
  mouse.button = host::MouseButton::RIGHT;
  stageHost.onMouseDown(mouse);
  stageHost.onFocusOut();
  stageHost.onFocusIn();
  stageHost.onResize(640, 480);
  stageHost.onFullscreen(true);

  // The full-screen call adds nothing to the log and shows only in displayState below. The key-up
  // entry proves bubbling, since its listener is on the stage while the event starts at the
  // focused sprite.
  EXPECT_EQ(log, "down65+shift up65 right@12,34 deactivate activate resize ");
  EXPECT_EQ(stage->mouseX(), 12);
  EXPECT_EQ(stage->stageWidth(), 640);
  EXPECT_EQ(stage->displayState, "fullScreenInteractive");
}

// Follows one alert from the window to the stage, then checks which presses close an alert, which
// only get swallowed, and that the game hears input again once none is left.
TEST_F(StageHostTest, AnAlertTheSystemCannotShowIsDrawnOnTopAndTakesThePressesUntilClosed) {
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  stage->removeChildren();
  auto game = rt::make<display::Sprite>();
  stage->addChild(game);
  stage->setFocus(game.get());
  std::string log;
  game->addEventListener(display::KeyboardEvent::KEY_DOWN, [&](Event& e) {
    log += "down" + std::to_string(static_cast<display::KeyboardEvent&>(e).keyCode) + " ";
  });
  game->addEventListener(display::KeyboardEvent::KEY_UP, [&](Event& e) {
    log += "up" + std::to_string(static_cast<display::KeyboardEvent&>(e).keyCode) + " ";
  });
  stage->addEventListener(display::MouseEvent::MOUSE_DOWN, [&](Event&) { log += "click "; });

  // Raised through the window and not the host, so the whole route from the game's call to the box
  // is covered.
  app->window()->alert("LUA COMPILE ERROR:\nmods/introMod/modchart.lua:2: unexpected symbol", "Vesto Engine Modcharts");
  ASSERT_EQ(stageHost.alerts().size(), 1u) << "headless: no system box, so the stage shows it";
  const rt::Ref<display::AlertBox> box = stageHost.alerts().front();
  EXPECT_EQ(box->title(), "Vesto Engine Modcharts");
  EXPECT_NE(box->message().find("modchart.lua:2: unexpected symbol"), std::string::npos);
  // The last child is drawn on top of its siblings.
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), box);
  auto later = rt::make<display::Sprite>();
  stage->addChild(later);
  // Adding a child puts it above the box; the box is moved back to the top when the host renders.
  stageHost.onRender();
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), box) << "stays above what the game adds";

  struct Press {
    int keyCode;
    bool closes;
  };
  host::KeyboardEvent key;
  host::MouseEvent click;
  click.button = host::MouseButton::LEFT;
  // Each round opens one more alert. Starting from one, codes 65 and 38 leave theirs open, which
  // makes three; 13, 27 and 32 each close the one just opened, so three remain for the clicks
  // below.
  for (const Press& press : {Press{65, false}, Press{38, false}, Press{13, true}, Press{27, true}, Press{32, true}}) {
    SCOPED_TRACE(press.keyCode);
    log.clear();
    app->window()->alert("again", "Title");
    // Taken after the new alert is raised, so a closing key must bring the count to one less than
    // this.
    const size_t open = stageHost.alerts().size();
    key.keyCode = press.keyCode;
    stageHost.onKeyDown(key);
    stageHost.onKeyUp(key);
    // This holds for closing keys too: the release comes when the box is already gone and still
    // reaches the game.
    EXPECT_EQ(log, "up" + std::to_string(press.keyCode) + " ") << "the press goes to the alert, the release on";
    EXPECT_EQ(stageHost.alerts().size(), press.closes ? open - 1 : open);
  }
  while (!stageHost.alerts().empty()) {
    log.clear();
    stageHost.onMouseDown(click);
    // The click that closes the last box is swallowed as well, so dismissing an alert never
    // doubles as a click in the game.
    EXPECT_EQ(log, "") << "a click closes the newest alert";
  }
  // box is the first alert raised. The reference held here keeps the object alive, so its missing
  // parent shows that it has left the stage.
  EXPECT_EQ(box->parent(), nullptr);
  log.clear();
  key.keyCode = 65;
  stageHost.onKeyDown(key);
  stageHost.onMouseDown(click);
  EXPECT_EQ(log, "down65 click ") << "with the alerts closed the game has its input back";
}

TEST_F(StageHostTest, StageFrameRateAndDisplayStateReachTheApplication) {
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  stage->setFrameRate(30);
  stage->displayState = "fullScreen";
  // Setting the two properties is not enough by itself: the test lets a frame pass before it looks
  // for them on the application and window.
  app->advanceFrame(10);
  EXPECT_EQ(app->frameRate(), 30);
  EXPECT_TRUE(app->window()->fullscreen());
  EXPECT_EQ(stage->displayState, "fullScreen");  // the game's choice stays
  stage->displayState = "normal";
  app->advanceFrame(10);
  EXPECT_FALSE(app->window()->fullscreen());
}

// Since the stage's display state is carried over to the window on a frame, the host must first
// take the window's state into the stage. A stage still saying "normal" could end full screen on
// the first frame.
TEST(StageHostWindowTest, AWindowOpenedInFullScreenStaysInFullScreen) {
  auto app = rt::make<host::Application>(host::ApplicationOptions{true, true, 1});
  host::WindowAttributes attributes;
  attributes.fullscreen = true;
  app->createWindow(attributes);
  auto stage = rt::make<display::Stage>(1, 1);
  display::StageHost stageHost(*app, stage);
  EXPECT_EQ(stage->displayState, "fullScreenInteractive");
  app->advanceFrame(10);
  EXPECT_TRUE(app->window()->fullscreen());
}

// A headless window asked to draw without GL tells the stage so; a real one
// gets the stage drawn on the CPU each frame and shown on its surface.
TEST(StageHostWindowTest, AWindowWithoutGLGetsTheStageDrawnOnTheCpu) {
  {
    auto app = rt::make<host::Application>(host::ApplicationOptions{true, true, 1});
    host::WindowAttributes attributes;
    attributes.context.type = "software";
    app->createWindow(attributes);
    auto stage = rt::make<display::Stage>(1, 1);
    display::StageHost stageHost(*app, stage);
    EXPECT_EQ(stage->contextType, "software");
    EXPECT_EQ(stageHost.softwareRenderer(), nullptr);  // headless: nothing to show on
  }
  // The skip comes after the headless half, so that part is checked on machines without a display
  // too.
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display server (DISPLAY is not set)";
  SystemAllocations systemAllocations;
  auto app = rt::make<host::Application>(host::ApplicationOptions{false, true, 1});
  host::WindowAttributes attributes;
  attributes.width = 64;
  attributes.height = 48;
  // Drawing is checked on the renderer's frame, so the window need not appear on screen.
  attributes.hidden = true;
  attributes.context.type = "software";
  app->createWindow(attributes);
  auto stage = rt::make<display::Stage>(1, 1);
  {
    // The inner block ends the host before the application it refers to is released below.
    display::StageHost stageHost(*app, stage);
    EXPECT_EQ(stage->contextType, "software");
    EXPECT_EQ(stageHost.renderer(), nullptr);
    ASSERT_NE(stageHost.softwareRenderer(), nullptr);
    // Eight by eight at (10, 20) covers x 10 to 17 and y 20 to 27. So (12, 22) falls inside, and
    // (9, 22) is the pixel just left of its edge.
    auto square = rt::make<display::Bitmap>(rt::make<display::BitmapData>(8, 8, false, 0xFF30C060u));
    square->setX(10);
    square->setY(20);
    stage->addChild(square);
    app->advanceFrame(1000.0 / 60);
    const display::BitmapData* frame = stageHost.softwareRenderer()->frame();
    ASSERT_NE(frame, nullptr);
    // The frame has the window's width, not the 1 the stage was made with.
    EXPECT_EQ(frame->width(), 64);
    EXPECT_EQ(frame->getPixel32(12, 22), 0xFF30C060u);
    EXPECT_EQ(frame->getPixel32(9, 22), 0xFF000000u);  // the window's black around it
    stage->removeChild(square);
  }
  app = nullptr;
}

}  // namespace
