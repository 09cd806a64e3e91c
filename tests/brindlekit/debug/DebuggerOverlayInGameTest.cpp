// The debugger overlay in a running game, opened the way a game on the
// engine would: every part made by its class path, the Tools window added to
// a debugger container above the game and updated after each step, and the
// mouse and keys fed as platform (SDL) events through the application and
// the stage.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/BkState.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/system/debug/BkDebugger.h"
#include "brindlekit/system/debug/Tooltip.h"
#include "brindlekit/system/debug/Window.h"
#include "brindlekit/system/debug/interaction/Interaction.h"
#include "brindlekit/system/debug/interaction/tools/Mover.h"
#include "brindlekit/system/debug/interaction/tools/Pointer.h"
#include "brindlekit/system/debug/interaction/tools/Transform.h"
#include "brindlekit/system/frontEnds/DebuggerFrontEnd.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "brindlekit/util/BkSave.h"
#include "display/Lib.h"
#include "runtime/ClassRegistry.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "tests/brindlekit/input/RunningGameFixture.h"
#include "tests/brindlekit/input/SdlTestEvents.h"

namespace brindlekit::test {
namespace {

// A state with one 20 × 10 sprite at (100, 50) for the tools to work on.
class SpriteStage : public BkState {
 public:
  // The test class keeps its own reference beside the state's, so a test can still reach the
  // sprite once the state has let it go. One test removes it from the state and then destroys it
  // through this field.
  rt::Ref<BkSprite> target;
  void create() override {
    BkState::create();
    target = rt::make<BkSprite>(100, 50);
    // The image spans x 100 to 120 and y 50 to 60, so the point (110, 55) used by the tool tests
    // is its middle.
    target->makeGraphic(20, 10, 0xFF00FF00);
    add(target);
  }
};

// Looks the class up by its full path and creates it with the given arguments. An unregistered
// path throws with the path in the message, which tells it apart from a failed cast. Callers
// receive a plain rt::Object and cast it to the type they need.
rt::Ref<rt::Object> createByPath(const char* path, std::vector<rt::Dynamic> args = {}) {
  const rt::ClassInfo* info = rt::ClassRegistry::instance().findClass(path);
  if (!info) throw rt::Error(std::string("not registered: ") + path);
  return info->create(rt::Args(args));
}

class DebuggerOverlayInGameTest : public RunningGameTest<SpriteStage> {
 protected:
  // The window counter goes back to zero and the saved settings are removed before openOverlay
  // makes the first window, because a window takes its id from the counter and its visibility from
  // the settings slot of that id. Without both steps the Tools window could get another id or
  // start hidden.
  void SetUp() override {
    CoreTest::SetUp();
    Window::WINDOW_AMOUNT = 0;
    startGame(1280, 720);
    ASSERT_TRUE(watcher);
    // The store outlives each test: every test starts without saved windows.
    BkG::save->data->remove("windowSettings");
    openOverlay();
  }
  // The overlay closes first, while the game's signals are still there to take the update listener
  // off.
  void TearDown() override {
    closeOverlay();
    RunningGameTest<SpriteStage>::TearDown();
  }

  // Builds the overlay from the outside in: the debugger container goes on the display list, the
  // tooltips get that container, and then the Tools window is made and added. The frame at the end
  // runs one update before the test body starts.
  void openOverlay() {
    debugger = rt::dynamicCast<BkDebugger>(createByPath("brindlekit.system.debug.BkDebugger"));
    display::Lib::current->addChild(debugger);
    Tooltip::init(debugger);
    tools = rt::dynamicCast<Interaction>(
        createByPath("brindlekit.system.debug.interaction.Interaction", {rt::Dynamic(debugger)}));
    debugger->addChild(tools);
    // The function object is kept in a field because closeOverlay must hand the same object to
    // remove.
    updateEachStep = listener([this](rt::Args) { tools->update(); });
    BkG::signals->postUpdate->add(updateEachStep);
    BkG::debugger->set_visible(true);
    frame();
  }
  // Undoes openOverlay. It returns at once when there are no tools, which happens if SetUp stops
  // at its assertion, since TearDown runs even then.
  void closeOverlay() {
    if (!tools) return;
    // The listener dereferences tools, so it has to go before tools is cleared.
    BkG::signals->postUpdate->remove(updateEachStep);
    tools->destroy();
    // The qualified name bypasses virtual dispatch and runs Window's own destroy on the
    // Interaction.
    static_cast<Window&>(*tools).Window::destroy();
    // The tooltip list and its container are static. Left alone, they would carry this test's
    // objects into the next one.
    for (auto& tip : Tooltip::_tooltips) tip->destroy();
    Tooltip::_tooltips.clear();
    Tooltip::_container = nullptr;
    tools = nullptr;
    debugger = nullptr;
  }

  void push(SDL_Event event) { sdl_events::push(event); }
  // Each mouse helper pushes one event and runs one frame, so the event is handled and the tools
  // have updated before the next event arrives.
  void moveTo(int x, int y) {
    push(sdl_events::mouseMotion(x, y));
    frame();
  }
  void press(int x, int y) {
    push(sdl_events::mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y));
    frame();
  }
  void release(int x, int y) {
    push(sdl_events::mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
    frame();
  }
  // Takes three frames. Moving first means the button under the pointer has seen the hover before
  // the press comes.
  void click(int x, int y) {
    moveTo(x, y);
    press(x, y);
    release(x, y);
  }
  // Stage position of the middle of a tool's button.
  void clickButtonOf(Tool& tool) {
    // The sum of window and button position is a stage position only while the containers above
    // the window add no offset or scale. For the Pointer button it gives 2 + 10 + 5 = 17 across
    // and 100 + 20 + 5 = 125 down.
    click(static_cast<int>(tools->x() + tool.button->x() + 5), static_cast<int>(tools->y() + tool.button->y() + 5));
  }
  // The tools act on the top-left corner of the shown pointer image, half
  // an image (11 pixels) right of and below the system pointer.
  static constexpr int kCursorHalf = 5;

  rt::Ref<BkDebugger> debugger;
  rt::Ref<Interaction> tools;
  rt::Ref<rt::Function> updateEachStep;
};

TEST_F(DebuggerOverlayInGameTest, ToolsWindowMadeByClassPathHasItsLayoutAndButtons) {
  EXPECT_EQ(tools->_title->text(), "Tools");
  EXPECT_EQ(tools->x(), 2);
  EXPECT_EQ(tools->y(), 100);
  EXPECT_EQ(tools->_width, 60);
  EXPECT_EQ(tools->_height, 60);
  ASSERT_EQ(tools->_tools.size(), 4u);
  // One of the four tools has no button, so the layout below has three places to fill.
  EXPECT_EQ(tools->countToolsWithUIButton(), 3);
  auto* pointer = tools->getTool<Pointer>();
  auto* mover = tools->getTool<Mover>();
  auto* transform = tools->getTool<Transform>();
  ASSERT_TRUE(pointer && mover && transform);
  EXPECT_EQ(std::make_pair(pointer->button->x(), pointer->button->y()), std::make_pair(10.0, 20.0));
  EXPECT_EQ(std::make_pair(mover->button->x(), mover->button->y()), std::make_pair(35.0, 20.0));
  // Buttons are laid out in two columns 25 pixels apart and rows 20 pixels apart. The third one
  // finds the first row full and starts the second at x 10.
  EXPECT_EQ(std::make_pair(transform->button->x(), transform->button->y()), std::make_pair(10.0, 40.0));
  // Every tool button starts dimmed: no tool is active.
  EXPECT_NEAR(pointer->button->alpha(), 0.3, 1e-9);
  EXPECT_FALSE(tools->activeTool);
  EXPECT_TRUE(tools->isActive());
}

TEST_F(DebuggerOverlayInGameTest, ToolButtonsAnswerRealMouseEvents) {
  auto* pointer = tools->getTool<Pointer>();
  // With the expected layout the pointer goes to (17, 125), five pixels inside the button on both
  // axes.
  const int bx = static_cast<int>(tools->x() + pointer->button->x() + 5);
  const int by = static_cast<int>(tools->y() + pointer->button->y() + 5);
  moveTo(bx, by);
  EXPECT_NEAR(pointer->button->alpha(), 0.1, 1e-9) << "hovering lowers the alpha by 0.2";
  ASSERT_FALSE(Tooltip::_tooltips.empty());
  bool tooltipShown = false;
  // The checks inside the loop run only for the tooltip owned by this button. If none matched they
  // would be skipped silently, so the flag tested afterwards turns a missing tooltip into a
  // failure.
  for (const auto& tip : Tooltip::_tooltips) {
    if (tip->owner.get() == pointer->button.get()) {
      tooltipShown = tip->visible();
      EXPECT_EQ(tip->textField->text(), "Pointer");
      EXPECT_EQ(tip->x(), bx + TooltipOverlay::MARGIN_X);
    }
  }
  EXPECT_TRUE(tooltipShown);
  press(bx, by);
  release(bx, by);
  // The press and release together count as one click, which makes this tool the active one and
  // raises its button from the dimmed alpha to full.
  EXPECT_EQ(tools->activeTool.get(), pointer);
  EXPECT_NEAR(pointer->button->alpha(), 1.0, 1e-9);
  EXPECT_FALSE(BkG::mouse->enabled) << "the game must not see clicks meant for a tool";
  // A press on the debugger's own controls is no tool click, its release is.
  EXPECT_FALSE(tools->pointerPressed);
  moveTo(600, 400);
  EXPECT_NEAR(pointer->button->alpha(), 1.0, 1e-9) << "0.8 + 0.2 on leaving";
  // Choosing the active tool again switches tools off.
  clickButtonOf(*pointer);
  EXPECT_FALSE(tools->activeTool);
  EXPECT_TRUE(BkG::mouse->enabled);
  EXPECT_TRUE(BkG::mouse->useSystemCursor);
}

// Covers the three mouse controls of a window: title bar, resize grip and close button. The second
// half uses a panel of its own, because the Tools window is needed intact by closeOverlay.
TEST_F(DebuggerOverlayInGameTest, TitleBarDragsTheWindowAndTheCloseButtonDestroysIt) {
  // The press lands 28 pixels right of and 5 below the window's corner at (2, 100). That grip
  // offset is kept during the drag, so a move by (100, 100) puts the corner at (102, 200).
  moveTo(30, 105);
  press(30, 105);
  moveTo(130, 205);
  release(130, 205);
  EXPECT_EQ(tools->x(), 102);
  EXPECT_EQ(tools->y(), 200);

  // The arguments are title, icon, width, height, resizable, bounds and closable. The empty values
  // leave the icon and the bounds unset.
  auto panel = rt::dynamicCast<Window>(createByPath(
      "brindlekit.system.debug.Window", {rt::Dynamic("Panel"), rt::Dynamic(), rt::Dynamic(200), rt::Dynamic(100),
                                         rt::Dynamic(true), rt::Dynamic(), rt::Dynamic(true)}));
  panel->reposition(400, 300);
  debugger->addChild(panel);
  frame();
  // Zero alone does not identify a window, as the Tools window has id 0 too.
  EXPECT_EQ(panel->_id, 0) << "a closable window takes no id";
  ASSERT_TRUE(panel->_closeButton);
  // The close image is 8 pixels wide and stands 3 pixels from the right edge, which gives x 189.
  EXPECT_EQ(panel->_closeButton->x(), 200 - 8 - 3);
  // The grip resizes by the pointer's travel.
  moveTo(400 + 195, 300 + 95);
  // The grip is pressed 5 pixels inside the corner at (600, 400). Travelling by (40, 30) turns 200
  // × 100 into 240 × 130.
  press(400 + 195, 300 + 95);
  moveTo(400 + 235, 300 + 125);
  release(400 + 235, 300 + 125);
  EXPECT_EQ(panel->_width, 240);
  EXPECT_EQ(panel->_height, 130);
  // The button's position is read after the resize, so the click goes to where the button is now;
  // the added 4 aims at its middle.
  const int closeX = static_cast<int>(400 + panel->_closeButton->x() + 4);
  click(closeX, 300 + 3 + 4);
  EXPECT_FALSE(panel->_title) << "the close button destroys the window";
  EXPECT_FALSE(panel->_closeButton);
  debugger->removeChild(panel);
}

// Visibility is saved by window id, and ids follow the order of creation. The test hides the first
// window, makes a second one, then repeats both creations against the same store.
TEST_F(DebuggerOverlayInGameTest, HiddenWindowsStayHiddenInTheNextRun) {
  // Fetches the array from the store on each call, so later checks see what the windows have
  // written since.
  auto settings = [] { return BkG::save->data->get("windowSettings").asArray(); };
  ASSERT_TRUE(settings());
  // The array has its full length as soon as the first window exists, with one slot for each id
  // that can be saved.
  EXPECT_EQ(settings()->size(), static_cast<size_t>(Window::SAVED_WINDOWS));
  EXPECT_EQ(tools->_id, 0);
  tools->toggleVisible();
  EXPECT_FALSE(tools->visible());
  EXPECT_EQ(settings()->get(0), rt::Dynamic(false));
  auto watch = rt::dynamicCast<Window>(
      createByPath("brindlekit.system.debug.watch.Watch", {rt::Dynamic("Watch"), rt::Dynamic(), rt::Dynamic(100),
                                                           rt::Dynamic(80)}));
  EXPECT_EQ(watch->_id, 1);
  EXPECT_TRUE(watch->visible());

  // The next run binds the same store and makes its windows in the same order.
  const std::string name = *BkG::save->name;
  auto nextRun = rt::make<BkSave>();
  ASSERT_TRUE(nextRun->bind(name));
  BkG::save = nextRun;
  // Restarting the counter gives the next two windows ids 0 and 1 again. They have other titles
  // than before, so only the order can link them to their saved slots.
  Window::WINDOW_AMOUNT = 0;
  auto again = rt::dynamicCast<Window>(createByPath("brindlekit.system.debug.Window", {rt::Dynamic("Tools again")}));
  auto watchAgain = rt::dynamicCast<Window>(createByPath("brindlekit.system.debug.watch.Watch", {rt::Dynamic("W")}));
  EXPECT_FALSE(again->visible());
  EXPECT_TRUE(watchAgain->visible());
  // These windows are unknown to the fixture, which cleans up the Tools window alone.
  for (auto* w : {watch.get(), again.get(), watchAgain.get()}) w->destroy();
}

TEST_F(DebuggerOverlayInGameTest, PointerSelectsAndMoverDragsTheSprite) {
  BkSprite& sprite = *watcher->target;
  clickButtonOf(*tools->getTool<Pointer>());
  // A click on empty space selects nothing; a click inside the hitbox selects the sprite.
  click(600 - kCursorHalf, 400 - kCursorHalf);
  EXPECT_EQ(tools->selectedItems->countLiving(), 0);
  // The system pointer goes to (105, 50). The tool acts 5.5 pixels further on both axes, at
  // (110.5, 55.5), which is inside the sprite.
  click(110 - kCursorHalf, 55 - kCursorHalf);
  ASSERT_EQ(tools->selectedItems->indexOf(&sprite), 0);

  clickButtonOf(*tools->getTool<Mover>());
  moveTo(110 - kCursorHalf, 55 - kCursorHalf);
  press(110 - kCursorHalf, 55 - kCursorHalf);
  // The drag is split into two moves of (10, 5), which must add up: the sprite goes from (100, 50)
  // to (120, 60).
  moveTo(120 - kCursorHalf, 60 - kCursorHalf);
  moveTo(130 - kCursorHalf, 65 - kCursorHalf);
  release(130 - kCursorHalf, 65 - kCursorHalf);
  EXPECT_DOUBLE_EQ(sprite.x, 120);
  EXPECT_DOUBLE_EQ(sprite.y, 60);
  EXPECT_EQ(tools->selectedItems->indexOf(&sprite), 0) << "moving keeps the selection";
}

// The selection is deleted on the second update after the key comes up, so the test checks the
// sprite after each of two frames.
TEST_F(DebuggerOverlayInGameTest, DeleteKillsTheSelectionTwoUpdatesAfterItsRelease) {
  BkSprite& sprite = *watcher->target;
  clickButtonOf(*tools->getTool<Pointer>());
  click(110 - kCursorHalf, 55 - kCursorHalf);
  ASSERT_EQ(tools->selectedItems->indexOf(&sprite), 0);
  push(sdl_events::key(SDL_KEYDOWN, SDLK_LSHIFT));
  push(sdl_events::key(SDL_KEYDOWN, SDLK_DELETE));
  // All three key events are queued before a single frame, so Delete goes down and up between two
  // updates.
  push(sdl_events::key(SDL_KEYUP, SDLK_DELETE));
  frame();
  EXPECT_TRUE(sprite.exists) << "not yet: the first update after the release";
  frame();
  EXPECT_FALSE(sprite.exists);
  EXPECT_FALSE(sprite.alive);
  EXPECT_EQ(tools->selectedItems->length, 0);
  EXPECT_EQ(watcher->indexOf(&sprite), -1) << "with Shift held the sprite also leaves its state";
  // Shift comes up again so that it is not still held when the test ends.
  push(sdl_events::key(SDL_KEYUP, SDLK_LSHIFT));
  frame();
}

TEST_F(DebuggerOverlayInGameTest, TransformScalesAndRotatesTheSelectedSprite) {
  BkSprite& sprite = *watcher->target;
  clickButtonOf(*tools->getTool<Pointer>());
  click(110 - kCursorHalf, 55 - kCursorHalf);
  auto* transform = tools->getTool<Transform>();
  clickButtonOf(*transform);
  // Transform takes its target from the selection the Pointer made, so the sprite has to be
  // selected before this tool is chosen.
  ASSERT_EQ(transform->_target.get(), &sprite);
  EXPECT_FALSE(tools->shouldDrawItemsSelection);
  // Near the top-right marker (125, 45) the pointer shows the across-scale cursor.
  moveTo(125 - kCursorHalf, 45 - kCursorHalf);
  EXPECT_EQ(transform->cursorInUse, Transform::CURSOR_SCALE_X);
  press(125 - kCursorHalf, 45 - kCursorHalf);
  moveTo(150 - kCursorHalf, 45 - kCursorHalf);
  EXPECT_TRUE(transform->_tooltip->visible());
  // The width grows by twice the pointer's travel: 20 + 2 × 25 = 70, hence the scale of 70 / 20 =
  // 3.5. The pointer does not move down, so the height stays 10.
  EXPECT_EQ(transform->_tooltip->textField->text(), "w: 70\nh: 10");
  release(150 - kCursorHalf, 45 - kCursorHalf);
  EXPECT_DOUBLE_EQ(sprite.scale->x(), 3.5);
  EXPECT_DOUBLE_EQ(sprite.scale->y(), 1);
  EXPECT_DOUBLE_EQ(sprite.get_width(), 70);
  // The origin stays at half the unscaled 20-pixel image, not half the new width.
  EXPECT_DOUBLE_EQ(sprite.origin->x(), 10);
  EXPECT_FALSE(transform->_tooltip->visible());

  // Rotating: drag the top-left marker a turn around the sprite's origin.
  const double ox = sprite.x + sprite.origin->x(), oy = sprite.y + sprite.origin->y();
  const double markerX = sprite.x - 5, markerY = sprite.y - 5;
  moveTo(static_cast<int>(markerX) - kCursorHalf, static_cast<int>(markerY) - kCursorHalf);
  EXPECT_EQ(transform->cursorInUse, Transform::CURSOR_ROTATE);
  press(static_cast<int>(markerX) - kCursorHalf, static_cast<int>(markerY) - kCursorHalf);
  const int endX = 140, endY = 90;
  moveTo(endX - kCursorHalf, endY - kCursorHalf);
  release(endX - kCursorHalf, endY - kCursorHalf);
  // The pointer acts half a pixel past the whole pixel the image corner sits on.
  const double expected =
      (std::atan2(endY + 0.5 - oy, endX + 0.5 - ox) - std::atan2(markerY - oy, markerX - ox)) * 180 / std::numbers::pi;
  // The start angle comes from the marker and only the end angle from the mouse, so the half pixel
  // is added to the end alone. With the sprite at (100, 50) and its origin at (10, 5) the turn is
  // about 49.3 + 146.3 = 195.6 degrees, which also shows that the angle is not wrapped at 180.
  EXPECT_NEAR(sprite.angle, expected, 1e-9);
}

TEST_F(DebuggerOverlayInGameTest, ASelectedSpriteDestroyedByItsStateLeavesNothingBehind) {
  clickButtonOf(*tools->getTool<Pointer>());
  click(110 - kCursorHalf, 55 - kCursorHalf);
  auto* transform = tools->getTool<Transform>();
  clickButtonOf(*transform);
  ASSERT_TRUE(transform->_target);
  watcher->remove(watcher->target, true);
  // The sprite is destroyed while Transform still points at it. The mouse events that follow give
  // the tool frames in which to notice.
  watcher->target->destroy();
  moveTo(300, 300);
  press(300, 300);
  release(300, 300);
  EXPECT_FALSE(transform->_target) << "a destroyed target is dropped";

  // A state switch clears the target of the old state.
  clickButtonOf(*transform);
  clickButtonOf(*tools->getTool<Pointer>());
  // A fresh sprite takes the place of the destroyed one at the same position, so the same click
  // selects it.
  watcher->target = rt::make<BkSprite>(100, 50);
  watcher->target->makeGraphic(20, 10);
  watcher->add(watcher->target);
  click(110 - kCursorHalf, 55 - kCursorHalf);
  clickButtonOf(*transform);
  ASSERT_TRUE(transform->_target);
  // Setting the field only requests the switch; the next frame carries it out.
  game->_requestedState = rt::make<SpriteStage>();
  frame();
  EXPECT_FALSE(transform->_target);
}

}  // namespace
}  // namespace brindlekit::test
