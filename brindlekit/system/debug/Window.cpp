/*
 * Builds a window from bitmaps stretched to size and runs its dragging, resizing and saved
 * visibility. The constructor lays out the parts, then waits frame by frame until a stage exists,
 * where init() hooks the mouse. Moves over the window set the header and grip flags; a press turns
 * one of them into a drag or a resize, later moves carry it out, and a release ends it.
 * updateSize() limits the size and lays out the parts, while bound() limits the position.
 */
#include "brindlekit/system/debug/Window.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/system/debug/DebuggerGraphic.h"
#include "brindlekit/system/debug/DebuggerUtil.h"
#include "brindlekit/system/ui/BkSystemButton.h"
#include "brindlekit/util/BkSave.h"
#include "display/events/Event.h"
#include "display/events/MouseEvent.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

uint32_t Window::BG_COLOR = 0xDD5F5F5F;
uint32_t Window::HEADER_COLOR = 0xBB000000;
double Window::HEADER_ALPHA = 0.8;
int32_t Window::HEADER_HEIGHT = 15;
int32_t Window::WINDOW_AMOUNT = 0;

namespace {

constexpr const char* kSettingsField = "windowSettings";

// Sizes are whole pixels: the absolute value, truncated toward zero.
int32_t wholePixels(double value) {
  const double magnitude = std::fabs(value);
  // The negated test also catches NaN, which becomes 0; larger values and infinity stop at the
  // largest 32-bit integer. So -50.9 gives 50.
  if (!(magnitude < 2147483647.0)) return std::isnan(magnitude) ? 0 : 2147483647;
  return static_cast<int32_t>(magnitude);
}

// The lower limit first, then the upper one, which wins when they cross.
double clampBoth(double value, double low, double high) { return std::min(std::max(value, low), high); }

rt::Ref<display::Bitmap> filledBitmap(int width, int height, uint32_t argb) {
  return rt::make<display::Bitmap>(rt::make<display::BitmapData>(width, height, true, argb));
}

rt::Ref<rt::DynamicArray> savedSettings() {
  // Null stands for no save, no data in it, or a field that is not an array, so callers need one
  // check.
  if (!BkG::save || !BkG::save->data) return nullptr;
  const rt::Dynamic list = BkG::save->data->get(kSettingsField);
  return list.isArray() ? list.asArray() : nullptr;
}

void flushSave() {
  if (BkG::save) BkG::save->flush();
}

}  // namespace

Window::Window(const std::string& title, rt::Ref<display::BitmapData> icon, double width, double height,
               bool resizable, std::optional<display::Rectangle> bounds, bool closable, bool alwaysOnTop) {
  minSize = display::Point(50, 30);
  _width = wholePixels(width);
  _height = wholePixels(height);
  // This must run before updateSize(), which does nothing while maxSize is empty.
  updateBounds(bounds);
  _drag = display::Point(0, 0);
  _alwaysOnTop = alwaysOnTop;
  _resizable = resizable;
  _closable = closable;
  _shadow = filledBitmap(1, 2, 0xFF000000u);
  _background = filledBitmap(1, 1, BG_COLOR);
  _header = filledBitmap(1, HEADER_HEIGHT, HEADER_COLOR);
  _background->setY(HEADER_HEIGHT);
  _title = DebuggerUtil::createTextField(2, -1);
  _title->setAlpha(HEADER_ALPHA);
  _title->setText(title);
  for (const auto& part : {rt::Ref<display::DisplayObject>(_shadow), rt::Ref<display::DisplayObject>(_background),
                           rt::Ref<display::DisplayObject>(_header), rt::Ref<display::DisplayObject>(_title)}) {
    addChild(part);
  }
  if (icon) {
    _icon = rt::make<display::Bitmap>(icon);
    _icon->setX(5);
    _icon->setY(2);
    _icon->setAlpha(HEADER_ALPHA);
    _title->setX(_icon->x() + icon->width() + 2);
    addChild(_icon);
  }
  if (_resizable) {
    _handle = rt::make<display::Bitmap>(rt::make<GraphicWindowHandle>(0, 0));
    addChild(_handle);
  }
  if (closable) {
    _closeButton = rt::make<BkSystemButton>(rt::make<GraphicCloseButton>(0, 0), [this] { close(); }, false);
    _closeButton->setAlpha(HEADER_ALPHA);
    addChild(_closeButton);
  } else {
    // The id is the window's slot in the saved list, so it must be set before loadSaveData().
    // Saved states match up again only if these windows are created in the same order on each run.
    _id = WINDOW_AMOUNT;
    loadSaveData();
    ++WINDOW_AMOUNT;
  }
  // A window made as 0 by 0 is left unsized here, without the minimum being applied, until
  // resize() is called.
  if (_width != 0 || _height != 0) updateSize();
  bound();
  enterFrameListener_ = addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) { init(); });
}

void Window::init() {
  display::Stage* onStage = stage();
  if (!onStage) return;
  removeEventListener(display::Event::ENTER_FRAME, enterFrameListener_);
  listenOnStage(*onStage);
  mouseDownListener_ = addEventListener(display::MouseEvent::MOUSE_DOWN, [this](display::Event&) { onMouseDown(); });
}

void Window::listenOnStage(display::Stage& onStage) {
  // Move and release are heard on the stage, so a drag goes on when the pointer leaves the window.
  // The stage is remembered because destroy() must unhook from this same one, even if the window
  // has been taken off it.
  listenedStage_ = rt::refOf(&onStage);
  stageMoveListener_ =
      onStage.addEventListener(display::MouseEvent::MOUSE_MOVE, [this](display::Event&) { onMouseMove(); });
  stageUpListener_ = onStage.addEventListener(display::MouseEvent::MOUSE_UP, [this](display::Event&) { onMouseUp(); });
}

void Window::destroy() {
  // With these and _drag empty, updateSize(), bound() and onMouseDown() return early on a
  // destroyed window.
  minSize.reset();
  maxSize.reset();
  _bounds.reset();
  for (rt::Ref<display::DisplayObject> part : {rt::Ref<display::DisplayObject>(_shadow),
                                               rt::Ref<display::DisplayObject>(_background),
                                               rt::Ref<display::DisplayObject>(_header),
                                               rt::Ref<display::DisplayObject>(_title),
                                               rt::Ref<display::DisplayObject>(_handle)}) {
    if (part && contains(part.get())) removeChild(part);
  }
  _shadow = _background = _header = _handle = nullptr;
  _title = nullptr;
  _drag.reset();
  if (_closeButton) _closeButton->destroy();
  _closeButton = nullptr;
  if (listenedStage_) {
    listenedStage_->removeEventListener(display::MouseEvent::MOUSE_MOVE, stageMoveListener_);
    listenedStage_->removeEventListener(display::MouseEvent::MOUSE_UP, stageUpListener_);
    listenedStage_ = nullptr;
  }
  removeEventListener(display::MouseEvent::MOUSE_DOWN, mouseDownListener_);
  removeEventListener(display::Event::ENTER_FRAME, enterFrameListener_);
}

void Window::resize(double width, double height) {
  _width = wholePixels(width);
  _height = wholePixels(height);
  updateSize();
}

void Window::reposition(double x, double y) {
  setX(x);
  setY(y);
  bound();
}

void Window::updateBounds(std::optional<display::Rectangle> bounds) {
  _bounds = bounds;
  maxSize = bounds ? display::Point(bounds->width, bounds->height) : display::Point(NO_LIMIT, NO_LIMIT);
}

void Window::setVisible(bool value) {
  display::Sprite::setVisible(value);
  if (!_closable) {
    if (BkG::save && BkG::save->data) {
      rt::Ref<rt::DynamicArray> list = savedSettings();
      if (!list) {
        list = rt::make<rt::DynamicArray>();
        BkG::save->data->set(kSettingsField, rt::Dynamic(list));
      }
      // The list grows to reach the slot: id 12 in a list of 10 makes it 13 long.
      if (list->items.size() <= static_cast<size_t>(_id)) list->items.resize(static_cast<size_t>(_id) + 1);
      list->items[static_cast<size_t>(_id)] = rt::Dynamic(visible());
      flushSave();
    }
  }
  // The button counts as toggled while the window is hidden.
  if (toggleButton) toggleButton->set_toggled(!visible());
  if (visible() && _alwaysOnTop) putOnTop();
}

void Window::toggleVisible() { setVisible(!visible()); }

void Window::putOnTop() {
  if (display::DisplayObjectContainer* holder = parent()) holder->addChild(rt::refOf(this));
}

void Window::loadSaveData() {
  if (!savedSettings()) initSaveData();
  rt::Ref<rt::DynamicArray> list = savedSettings();
  // Without a save to keep it in, a window starts as a fresh list would say.
  const rt::Dynamic entry = list ? list->get(static_cast<size_t>(_id)) : rt::Dynamic(_id < SAVED_WINDOWS);
  // An entry that is not a boolean hides the window. The base method is called so that loading
  // neither writes the save again nor raises the window.
  display::Sprite::setVisible(entry.isBool() && entry.asBool());
}

void Window::initSaveData() {
  if (!BkG::save || !BkG::save->data) return;
  auto list = rt::make<rt::DynamicArray>();
  for (int i = 0; i < SAVED_WINDOWS; ++i) list->push(rt::Dynamic(true));
  BkG::save->data->set(kSettingsField, rt::Dynamic(list));
  flushSave();
}

display::Point Window::pointerInside() const {
  const display::Stage* onStage = listenedStage_.get();
  if (!onStage) return display::Point();
  return globalToLocal(display::Point(onStage->mouseX(), onStage->mouseY()));
}

void Window::onMouseMove() {
  const display::Point local = pointerInside();
  // Without the limit at 0, a grip pulled far past the top left corner would give a negative size,
  // which resize() turns positive, and the window would grow again.
  const double mx = std::max(local.x, 0.0), my = std::max(local.y, 0.0);
  display::DisplayObjectContainer* holder = parent();
  // Taken off the display list without being destroyed: nothing to follow.
  if (!holder || !holder->visible()) {
    _overHeader = _overHandle = false;
    return;
  }
  if (_dragging) {
    _overHeader = true;
    // x and y are relative to the parent, so the pointer is converted to its coordinates. With the
    // pointer at 300 and a press 20 inside the window, x becomes 280.
    const display::Point inHolder =
        holder->globalToLocal(display::Point(listenedStage_->mouseX(), listenedStage_->mouseY()));
    setX(inHolder.x - _drag->x);
    setY(inHolder.y - _drag->y);
    bound();
    return;
  }
  if (_resizing) {
    _overHandle = true;
    // If a window 200 wide was gripped at 195, _drag->x is 5, so the pointer at 250 gives a width
    // of 255 and the edge does not jump.
    resize(mx + _drag->x, my + _drag->y);
    return;
  }
  if (mx <= _width && my <= _height) {
    const double headerWidth = _header->scaleX(), headerHeight = HEADER_HEIGHT * _header->scaleY();
    _overHeader = mx <= headerWidth && my <= headerHeight;
    if (_resizable) {
      const double grip = _handle->bitmapData ? _handle->bitmapData->width() : 0;
      const double gripHeight = _handle->bitmapData ? _handle->bitmapData->height() : 0;
      _overHandle = mx >= _width - grip && my >= _height - gripHeight;
    }
  } else {
    _overHeader = _overHandle = false;
  }
}

void Window::onMouseDown() {
  if (!_drag) return;
  const display::Point local = pointerInside();
  if (_overHeader) {
    if (_alwaysOnTop) putOnTop();
    _dragging = true;
    _drag = local;
  } else if (_overHandle) {
    if (_alwaysOnTop) putOnTop();
    _resizing = true;
    // For a resize _drag holds the distance from the press to the lower right corner; for a move
    // it holds the press point itself.
    _drag = display::Point(_width - local.x, _height - local.y);
  }
}

void Window::onMouseUp() { _dragging = _resizing = false; }

void Window::bound() {
  if (!_bounds) return;
  // With bounds from 0 to 800 and a width of 200, x 700 becomes 600. If the window is wider than
  // the bounds, the right edge is kept inside and the left one overhangs.
  setX(clampBoth(x(), _bounds->left(), _bounds->right() - _width));
  setY(clampBoth(y(), _bounds->top(), _bounds->bottom() - _height));
}

void Window::updateSize() {
  if (!minSize || !maxSize || !_header) return;
  _width = static_cast<int32_t>(clampBoth(_width, minSize->x, maxSize->x));
  _height = static_cast<int32_t>(clampBoth(_height, minSize->y, maxSize->y));
  _header->setScaleX(_width);
  _background->setScaleX(_width);
  // The height includes the header, so a window 100 high has a body of 85; the shadow is drawn
  // below that height.
  _background->setScaleY(_height - HEADER_HEIGHT * _header->scaleY());
  _shadow->setScaleX(_width);
  _shadow->setY(_height);
  _title->setWidth(_width - 4);
  if (_resizable && _handle && _handle->bitmapData) {
    _handle->setX(_width - _handle->bitmapData->width());
    _handle->setY(_height - _handle->bitmapData->height());
  }
  if (_closeButton) {
    const double buttonWidth = _closeButton->_icon && _closeButton->_icon->bitmapData
                                   ? _closeButton->_icon->bitmapData->width()
                                   : 0;
    _closeButton->setX(_width - buttonWidth - 3);
    _closeButton->setY(3);
  }
}

}  // namespace brindlekit
