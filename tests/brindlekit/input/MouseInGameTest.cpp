// The mouse in the running game, fed by platform (SDL) events through the
// application and the stage: positions sampled per step, the four-state
// button machine, wheel timing, swipes, the leave event and the cursor.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/BkSwipe.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/input/mouse/GraphicCursor.h"
#include "brindlekit/system/frontEnds/InputFrontEnd.h"
#include "display/Lib.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"
#include "display/StageHost.h"
#include "host/Application.h"
#include "host/Mouse.h"
#include "runtime/Reflect.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/brindlekit/input/SdlTestEvents.h"

namespace brindlekit::test {
namespace {

// Records what the mouse looked like in each step, as the state saw it.
class MouseWatcher : public BkState {
 public:
  std::vector<std::string> steps;
  void update(double elapsed) override {
    BkMouse& m = *BkG::mouse;
    std::string s = std::to_string(m.x) + "," + std::to_string(m.y);
    if (m.get_justPressed()) s += " L+";
    else if (m.get_pressed()) s += " L";
    else if (m.get_justReleased()) s += " L-";
    if (m.get_justPressedRight()) s += " R+";
    else if (m.get_pressedRight()) s += " R";
    else if (m.get_justReleasedRight()) s += " R-";
    if (m.get_justPressedMiddle()) s += " M+";
    else if (m.get_justReleasedMiddle()) s += " M-";
    if (m.wheel != 0) s += " w" + std::to_string(m.wheel);
    for (const auto& swipe : BkG::swipes) s += " swipe" + std::to_string(swipe->ID);
    steps.push_back(s);
    BkState::update(elapsed);
  }
};

class MouseInGameTest : public RunningGameTest<MouseWatcher> {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    startGame(1280, 720);
    ASSERT_TRUE(watcher);
    ASSERT_TRUE(BkG::mouse);
    watcher->steps.clear();
  }
  void push(SDL_Event event) { sdl_events::push(event); }
  static SDL_Event button(uint32_t type, uint8_t which, int x, int y) {
    return sdl_events::mouseButton(type, which, x, y);
  }
  static SDL_Event motion(int x, int y) { return sdl_events::mouseMotion(x, y); }
  static SDL_Event wheel(int y) { return sdl_events::mouseWheel(y); }
};

TEST_F(MouseInGameTest, ButtonAndPositionTranscript) {
  push(motion(100, 50));
  frame();
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50));
  frame();
  push(motion(130, 90));
  frame();
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 130, 90));
  frame();
  frame();
  // Down and up between the same two steps: the press is seen, then the release.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 130, 90));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 130, 90));
  frame();
  frame();
  frame();
  EXPECT_EQ(watcher->steps, (std::vector<std::string>{"100,50", "100,50 L+", "130,90 L", "130,90 L- swipe-1",
                                                       "130,90", "130,90 R+", "130,90 R- swipe-3", "130,90"}));
}

TEST_F(MouseInGameTest, SwipeRunsFromThePressToTheReleasePosition) {
  push(motion(10, 10));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
  frame();
  push(motion(10, 60));
  push(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 60));
  rt::Ref<BkSwipe> seen;
  frame();
  // The swipes are gone at the end of the step; the state read them in it.
  EXPECT_TRUE(BkG::swipes.empty());
  ASSERT_FALSE(watcher->steps.empty());
  EXPECT_EQ(watcher->steps.back(), "10,60 L- swipe-1");
  EXPECT_EQ(BkG::mouse->_leftButton->justPressedPosition->x(), 10);
  EXPECT_EQ(BkG::mouse->_leftButton->justPressedPosition->y(), 10);
}

TEST_F(MouseInGameTest, WheelLastDeltaForOneStepAndNothingWhileDisabled) {
  push(wheel(3));
  push(wheel(-1));
  frame();
  frame();
  BkG::mouse->enabled = false;
  push(wheel(5));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
  push(motion(40, 30));
  frame();
  BkG::mouse->enabled = true;
  EXPECT_EQ(watcher->steps, (std::vector<std::string>{"0,0 w-1", "0,0", "40,30"}));
}

TEST_F(MouseInGameTest, LeavingTheWindowReleasesRightAndMiddleButNotLeft) {
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  frame();
  SDL_Event leave;
  std::memset(&leave, 0, sizeof leave);
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  push(leave);
  frame();
  EXPECT_EQ(watcher->steps, (std::vector<std::string>{"0,0 L+ R+", "0,0 L R- swipe-3"}));
}

TEST_F(MouseInGameTest, PositionUnderAZoomedScrolledCameraAndJustMoved) {
  BkG::camera->set_zoom(2);
  BkG::camera->scroll->set(10, 20);
  push(motion(0, 0));
  frame();
  EXPECT_EQ(BkG::mouse->screenX, 320);
  EXPECT_EQ(BkG::mouse->screenY, 180);
  EXPECT_EQ(BkG::mouse->x, 330);
  EXPECT_EQ(BkG::mouse->y, 200);
  frame();
  EXPECT_FALSE(BkG::mouse->get_justMoved());
  BkG::camera->scroll->set(11, 20);  // the world moved under a still mouse
  frame();
  EXPECT_TRUE(BkG::mouse->get_justMoved());
}

// The window's scale (the scale mode's) divides platform pixels over the game
// into game pixels; a letterboxed game starts below its band.
TEST_F(MouseInGameTest, PositionUnderAWindowScaleOtherThanOne) {
  struct Row {
    int windowWidth, windowHeight, platformX, platformY;
    int32_t x, y;
  };
  const Row rows[] = {
      {640, 360, 100, 50, 200, 100},
      {2560, 1440, 500, 301, 250, 150},
      {1024, 768, 400, 96 + 80, 500, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.windowWidth << "x" << row.windowHeight);
    BkG::resizeGame(row.windowWidth, row.windowHeight);
    game->resizeGame(row.windowWidth, row.windowHeight);
    push(motion(row.platformX, row.platformY));
    frame();
    EXPECT_EQ(BkG::mouse->screenX, row.x);
    EXPECT_EQ(BkG::mouse->screenY, row.y);
    EXPECT_EQ(BkG::mouse->x, row.x);
    EXPECT_EQ(BkG::mouse->y, row.y);
  }
}

TEST_F(MouseInGameTest, CursorVisibilityAndTheSystemCursor) {
  BkMouse& m = *BkG::mouse;
  // The game start showed the engine cursor: the default arrow in the container.
  ASSERT_TRUE(m._cursor);
  ASSERT_TRUE(m._cursor->bitmapData);
  EXPECT_EQ(m._cursor->bitmapData->width(), GraphicCursor::WIDTH);
  EXPECT_EQ(m._cursor->bitmapData->height(), GraphicCursor::HEIGHT);
  EXPECT_TRUE(m.cursorContainer->visible());
  EXPECT_FALSE(host::Mouse::isShown());

  m.set_useSystemCursor(true);
  EXPECT_FALSE(m.cursorContainer->visible());
  EXPECT_TRUE(host::Mouse::isShown());
  m.set_visible(false);
  EXPECT_FALSE(host::Mouse::isShown());
  m.set_visible(true);
  EXPECT_TRUE(host::Mouse::isShown());
  m.set_useSystemCursor(false);
  EXPECT_TRUE(m.cursorContainer->visible());
  EXPECT_FALSE(host::Mouse::isShown());

  // Written by name, the property runs its setter.
  rt::Reflect::setProperty(rt::Dynamic(BkG::mouse), "visible", rt::Dynamic(false));
  EXPECT_FALSE(m.visible);
  EXPECT_FALSE(m.cursorContainer->visible());

  // Unloading while hidden removes the picture; showing loads the arrow again.
  m.unload();
  EXPECT_FALSE(m._cursor);
  m.set_visible(true);
  ASSERT_TRUE(m._cursor);
  EXPECT_EQ(m._cursor->bitmapData->width(), GraphicCursor::WIDTH);

  // The focus round trip hides the engine cursor and brings it back.
  m.onFocusLost();
  EXPECT_FALSE(m.cursorContainer->visible());
  EXPECT_TRUE(host::Mouse::isShown());
  m.onFocus();
  EXPECT_TRUE(m.cursorContainer->visible());
  EXPECT_FALSE(host::Mouse::isShown());
}

TEST_F(MouseInGameTest, CursorPictureKinds) {
  BkMouse& m = *BkG::mouse;
  auto picture = rt::make<display::BitmapData>(5, 6, true, 0xFFFF0000u);
  m.load(rt::Dynamic(picture), 2, 3, 4);
  EXPECT_EQ(m._cursor->bitmapData.get(), picture.get());
  EXPECT_EQ(m._cursor->scaleX(), 2);
  EXPECT_EQ(m._cursor->x(), 3);
  EXPECT_EQ(m._cursor->y(), 4);
  EXPECT_EQ(m.cursorContainer->numChildren(), 1);

  m.load(rt::Dynamic(std::string("nowhere:missing.png")));
  EXPECT_FALSE(m._cursor->bitmapData);  // an unknown id: an empty cursor, nothing reported
  m.load(rt::Dynamic(42));
  EXPECT_EQ(m._cursor->bitmapData->width(), GraphicCursor::WIDTH);  // anything else: the arrow
  EXPECT_EQ(m.cursorContainer->numChildren(), 1);

  // The arrow's tip is its top-left pixel; the far corner is clear.
  auto arrow = GraphicCursor::paint();
  EXPECT_EQ(arrow->getPixel32(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(arrow->getPixel32(23, 0) >> 24, 0u);
}

TEST_F(MouseInGameTest, RecordAndPlayback) {
  BkMouse& m = *BkG::mouse;
  push(motion(12, 34));
  frame();
  auto first = m.record();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (MouseRecord{12, 34, 0, 0}));
  EXPECT_FALSE(m.record());

  int ups = 0;
  stage->addEventListener(display::MouseEvent::MOUSE_UP, [&](display::Event&) { ++ups; });
  m.playback(MouseRecord{50, 60, BkInputStates::PRESSED, 0});
  EXPECT_EQ(ups, 0);
  m.playback(MouseRecord{70, 80, BkInputStates::RELEASED, 2});
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(m.x, 70);
  EXPECT_EQ(m.wheel, 2);
}

TEST_F(MouseInGameTest, ReplacingTheMouseKeepsOneInTheInputs) {
  auto old = BkG::mouse;
  auto replacement = rt::make<BkMouse>(game->_inputContainer);
  EXPECT_EQ(BkG::set_mouse(replacement), replacement);
  EXPECT_EQ(BkG::mouse, replacement);
  int mice = 0;
  for (auto& manager : BkG::inputs->list) mice += dynamic_cast<BkMouse*>(manager.get()) != nullptr;
  EXPECT_EQ(mice, 1);
  EXPECT_FALSE(old->_leftButton);  // destroyed
  EXPECT_EQ(BkMouseButton::getByID(-3), replacement->_rightButton.get());
  EXPECT_EQ(BkMouseButton::getByID(0), nullptr);
  EXPECT_EQ(BkMouseButton::getByID(1), nullptr);

  // Events reach the new mouse only.
  push(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0));
  frame();
  EXPECT_TRUE(replacement->get_justPressed());
}

}  // namespace
}  // namespace brindlekit::test
