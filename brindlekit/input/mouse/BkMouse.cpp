/*
 * Turns stage events into button and wheel state, and samples the pointer once per update. The
 * handlers added by listenTo change state as events arrive; update then refreshes the position,
 * steps the buttons and lets an old wheel delta expire. The cursor functions switch between the
 * sprite container and the system cursor, guided by the visible and useSystemCursor flags. The
 * record and playback functions share the _last fields, which hold the state most recently
 * recorded and, for the left button, also the one most recently played.
 */
#include "brindlekit/input/mouse/BkMouse.h"

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/input/mouse/GraphicCursor.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/SignalFrontEnd.h"
#include "brindlekit/util/BkSignal0.h"
#include "display/Lib.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/events/MouseEvent.h"
#include "host/Mouse.h"

namespace brindlekit {

namespace {

constexpr std::string_view kMouseLeave = display::Event::MOUSE_LEAVE;

// The stage events the mouse listens to, in the order they are added.
constexpr std::string_view kEventTypes[] = {
    display::MouseEvent::MOUSE_DOWN,        display::MouseEvent::MOUSE_UP,
    display::MouseEvent::MIDDLE_MOUSE_DOWN, display::MouseEvent::MIDDLE_MOUSE_UP,
    display::MouseEvent::RIGHT_MOUSE_DOWN,  display::MouseEvent::RIGHT_MOUSE_UP,
    kMouseLeave,                            display::MouseEvent::MOUSE_WHEEL,
};

}  // namespace

BkMouse::BkMouse(rt::Ref<display::Sprite> container, display::EventDispatcher* stage)
    : cursorContainer(std::move(container)),
      _leftButton(std::make_unique<BkMouseButton>(BkMouseButton::LEFT)),
      _middleButton(std::make_unique<BkMouseButton>(BkMouseButton::MIDDLE)),
      _rightButton(std::make_unique<BkMouseButton>(BkMouseButton::RIGHT)) {
  // The cursor never takes mouse events itself.
  if (cursorContainer) {
    cursorContainer->mouseChildren = false;
    cursorContainer->mouseEnabled = false;
  }
  // The platform's current stage, when the root object is on one already.
  if (!stage && display::Lib::current) stage = display::Lib::current->stage();
  if (stage) listenTo(stage);
}

BkMouse::~BkMouse() {
  stopListening();
  // After destroy the listener is already null, so the removal happens once whichever path runs
  // first.
  if (_gameStartListener && BkG::signals) BkG::signals->postGameStart->remove(_gameStartListener);
}

void BkMouse::construct() {
  IBkInputManager::construct();
  if (BkG::signals) {
    // Removed again by destroy or the destructor, so the raw pointer never dangles.
    _gameStartListener = rt::Function::closure([this](rt::Args) {
      onGameStart();
      return rt::Dynamic();
    });
    BkG::signals->postGameStart->add(_gameStartListener);
  }
  host::Mouse::hide();
}

void BkMouse::listenTo(display::EventDispatcher* stage) {
  // Drops the handlers on the previous stage first; otherwise a change of stage would leave both
  // sets calling this mouse.
  stopListening();
  if (!stage) return;
  _stage = rt::Ref<display::EventDispatcher>(stage);
  // Adds one handler and returns its id. The ids must be stored in the order of kEventTypes,
  // because stopListening pairs type and id by index.
  auto on = [this](std::string_view type, auto handler) {
    return _stage->addEventListener(type, [this, handler](display::Event& event) { handler(*this, event); });
  };
  // The stage never owns the mouse, so the destructor removes the listeners.
  _listeners = {
      on(kEventTypes[0], [](BkMouse& m, display::Event&) { m._leftButton->onDown(); }),
      on(kEventTypes[1], [](BkMouse& m, display::Event&) { m._leftButton->onUp(); }),
      on(kEventTypes[2], [](BkMouse& m, display::Event&) { m._middleButton->onDown(); }),
      on(kEventTypes[3], [](BkMouse& m, display::Event&) { m._middleButton->onUp(); }),
      on(kEventTypes[4], [](BkMouse& m, display::Event&) { m._rightButton->onDown(); }),
      on(kEventTypes[5], [](BkMouse& m, display::Event&) { m._rightButton->onUp(); }),
      on(kEventTypes[6], [](BkMouse& m, display::Event&) { m.onMouseLeave(); }),
      on(kEventTypes[7],
         [](BkMouse& m, display::Event& event) {
           // The delta exists only on a mouse event, so an event of this type with another class
           // is ignored.
           if (auto* wheelEvent = dynamic_cast<display::MouseEvent*>(&event)) m.onMouseWheel(wheelEvent->delta);
         }),
  };
}

void BkMouse::stopListening() {
  if (!_stage) return;
  for (size_t i = 0; i < _listeners.size(); ++i) _stage->removeEventListener(kEventTypes[i], _listeners[i]);
  _listeners = {};
  _stage = nullptr;
}

display::Point BkMouse::gameMousePosition() const {
  // With no game, or a game that is on no stage yet, the result is a default point instead of a
  // conversion.
  BkGame* game = BkG::game;
  display::Stage* stage = game ? game->stage() : nullptr;
  if (!stage) return {};
  return game->globalToLocal(display::Point(stage->mouseX(), stage->mouseY()));
}

void BkMouse::update() {
  // The left button doubles as a sign of life: destroy clears it, so a later update does not
  // attach the handlers again.
  if (!_stage && _leftButton) listenTo(BkG::get_stage());
  // Saved before the position is refreshed, so get_justMoved compares this step with the one
  // before.
  _prevX = x;
  _prevY = y;
  const display::Point position = gameMousePosition();
  _globalScreenX = globalFromPlatformX(position.x);
  _globalScreenY = globalFromPlatformY(position.y);
  updatePositions();
  if (visible && cursorContainer) {
    // The container lives in the game's own, unscaled coordinates.
    cursorContainer->setX(position.x);
    cursorContainer->setY(position.y);
  }
  // Stepped after the position, because a button's update reads the mouse's screen position for
  // the press point and the end of a swipe.
  for (BkMouseButton* button : {_leftButton.get(), _middleButton.get(), _rightButton.get()}) {
    if (button) button->update();
  }
  // A delta survives exactly one update. If a wheel event sets 3, the next update keeps 3 and
  // clears the flag; the update after that, with no new event, sets wheel to 0.
  if (!_wheelUsed) wheel = 0;
  _wheelUsed = false;
}

void BkMouse::reset() {
  for (BkMouseButton* button : {_leftButton.get(), _middleButton.get(), _rightButton.get()}) {
    if (button) button->reset();
  }
}

void BkMouse::destroy() {
  // Must come before the buttons are freed: the button handlers use them without a null check.
  stopListening();
  cursorContainer = nullptr;
  _cursor = nullptr;
  _leftButton.reset();
  _middleButton.reset();
  _rightButton.reset();
  if (_cursorBitmapData) _cursorBitmapData->dispose();
  _cursorBitmapData = nullptr;
  if (_gameStartListener && BkG::signals) BkG::signals->postGameStart->remove(_gameStartListener);
  _gameStartListener = nullptr;
}

void BkMouse::onFocusLost() {
  // Saved before set_visible(false) overwrites the flag; onFocus restores from this copy.
  _visibleWhenFocusLost = visible;
  if (visible) set_visible(false);
  // Hiding the engine's cursor also hides the system one, so it has to be shown again afterwards.
  host::Mouse::show();
}

// Clears the buttons so that a press from before the focus was lost does not carry over.
// Visibility is restored last because set_useSystemCursor can show a cursor by itself: with the
// system cursor in use and a saved value of false, the opposite order would leave it on screen.
void BkMouse::onFocus() {
  reset();
  set_useSystemCursor(useSystemCursor);
  set_visible(_visibleWhenFocusLost);
}

void BkMouse::onMouseWheel(int32_t delta) {
  if (!enabled) return;
  _wheelUsed = true;
  // Replaces the delta and does not add to it: events of 1 and then 2 within one step leave 2.
  wheel = delta;
}

// Acts as an up event for the right and middle buttons; the left button keeps its state.
void BkMouse::onMouseLeave() {
  if (_rightButton) _rightButton->onUp();
  if (_middleButton) _middleButton->onUp();
}

// --- cursor ---

bool BkMouse::containerVisible() const { return cursorContainer && cursorContainer->visible(); }

void BkMouse::setContainerVisible(bool shown) {
  if (cursorContainer) cursorContainer->setVisible(shown);
}

// In system cursor mode the container is left untouched. Otherwise the first showing loads the
// default arrow if no picture has been placed yet.
void BkMouse::showCursor() {
  if (useSystemCursor) {
    host::Mouse::show();
    return;
  }
  if (!_cursor) load();
  setContainerVisible(true);
  host::Mouse::hide();
}

void BkMouse::hideCursor() {
  setContainerVisible(false);
  host::Mouse::hide();
}

void BkMouse::showSystemCursor() {
  setContainerVisible(false);
  host::Mouse::show();
}

void BkMouse::hideSystemCursor() {
  host::Mouse::hide();
  // The container comes back only if the mouse is meant to be visible, so leaving system cursor
  // mode does not reveal a hidden cursor.
  if (visible) setContainerVisible(true);
}

// Has no shortcut for an unchanged value: onGameStart passes the current flag just to apply it
// again. The flag can be stored last because neither showCursor nor hideCursor reads it.
bool BkMouse::set_visible(bool value) {
  if (value) {
    showCursor();
  } else {
    hideCursor();
  }
  return visible = value;
}

// Applies the mode even when it is unchanged, which onFocus relies on. The functions called here
// read visible but not useSystemCursor, so storing the flag last is enough.
bool BkMouse::set_useSystemCursor(bool value) {
  if (value) {
    showSystemCursor();
  } else {
    hideSystemCursor();
  }
  return useSystemCursor = value;
}

// Swaps the picture inside the container. Offset and scale go on the bitmap because update moves
// the container itself: with an xOffset of -4 and the container at 100, the bitmap starts at 96.
// The cursor must not be null.
void BkMouse::placeCursor(rt::Ref<display::Bitmap> cursor, double scale, int32_t xOffset, int32_t yOffset) {
  if (_cursor && cursorContainer) cursorContainer->removeChild(_cursor);
  _cursor = std::move(cursor);
  _cursor->setX(xOffset);
  _cursor->setY(yOffset);
  _cursor->setScaleX(scale);
  _cursor->setScaleY(scale);
  if (cursorContainer) cursorContainer->addChild(_cursor);
}

void BkMouse::loadClass(const BkBitmapClassRef& graphic, double scale, int32_t xOffset, int32_t yOffset) {
  // A null class selects the built-in arrow; a class that yields no bitmap falls back to the
  // painted one below.
  const BkBitmapClassRef& source = graphic ? graphic : GraphicCursor::imageClass();
  rt::Ref<display::BitmapData> bitmap = BkAssets::getBitmapFromClass(source);
  if (!bitmap) bitmap = GraphicCursor::paint();
  placeCursor(rt::make<display::Bitmap>(bitmap), scale, xOffset, yOffset);
}

void BkMouse::load(const rt::Dynamic& graphic, double scale, int32_t xOffset, int32_t yOffset) {
  rt::Ref<display::BitmapData> bitmap;
  if (graphic.isInstance()) {
    bitmap = rt::Ref<display::BitmapData>(dynamic_cast<display::BitmapData*>(graphic.asInstance().get()));
    // A bitmap object is used as it is, not wrapped, so its own position and scale are overwritten
    // by placeCursor.
    if (auto* shown = dynamic_cast<display::Bitmap*>(graphic.asInstance().get())) {
      placeCursor(rt::Ref<display::Bitmap>(shown), scale, xOffset, yOffset);
      return;
    }
  } else if (graphic.isString()) {
    // An id the libraries do not have gives an empty cursor, silently.
    placeCursor(rt::make<display::Bitmap>(BkAssets::getBitmapData(graphic.asString())), scale, xOffset, yOffset);
    return;
  }
  // Reached with bitmap data, which is kept, or with a value of no supported kind, which becomes
  // the arrow.
  if (!bitmap) bitmap = GraphicCursor::paint();
  placeCursor(rt::make<display::Bitmap>(bitmap), scale, xOffset, yOffset);
}

void BkMouse::unload() {
  if (!_cursor) return;
  // While the container is showing, the picture is replaced by the default arrow and not removed,
  // so the user is not left without a cursor.
  if (containerVisible()) {
    load();
    return;
  }
  if (cursorContainer) cursorContainer->removeChild(_cursor);
  _cursor = nullptr;
}

// --- recording ---

std::optional<MouseRecord> BkMouse::record() {
  const int32_t button = _leftButton ? _leftButton->current : BkInputStates::RELEASED;
  // The _last fields start at zero and RELEASED, so a first call with the mouse at 0, 0 and
  // nothing pressed or scrolled also returns null. Of the buttons only the left one is compared
  // and stored.
  if (_lastX == _globalScreenX && _lastY == _globalScreenY && _lastLeftButtonState == button && _lastWheel == wheel) {
    return std::nullopt;
  }
  _lastX = _globalScreenX;
  _lastY = _globalScreenY;
  _lastLeftButtonState = button;
  _lastWheel = wheel;
  return MouseRecord{_lastX, _lastY, _lastLeftButtonState, _lastWheel};
}

void BkMouse::playback(const MouseRecord& record) {
  // Compares with the state last recorded or played, so one release gives one event: PRESSED
  // followed by JUST_RELEASED dispatches, and a following RELEASED does not.
  const bool wasDown =
      _lastLeftButtonState == BkInputStates::PRESSED || _lastLeftButtonState == BkInputStates::JUST_PRESSED;
  const bool isUp = record.button == BkInputStates::RELEASED || record.button == BkInputStates::JUST_RELEASED;
  // Listeners that act on the up event (buttons) see the played click.
  if (wasDown && isUp && _stage) {
    display::MouseEvent up(display::MouseEvent::MOUSE_UP, record.x, record.y);
    _stage->dispatchEvent(up);
  }
  // Set after the dispatch, since this mouse's own up handler is among the listeners and changes
  // the same button; the recorded state has to win.
  if (_leftButton) _leftButton->current = record.button;
  _lastLeftButtonState = record.button;
  wheel = record.wheel;
  _globalScreenX = record.x;
  _globalScreenY = record.y;
  updatePositions();
}

}  // namespace brindlekit
