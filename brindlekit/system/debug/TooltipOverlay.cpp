/*
 * Draws a text box from two tiny bitmaps, stretched to size, and a text field. The constructor
 * sizes and hides the box, then listens on the owner for the pointer entering and leaving.
 * Entering places the box near the pointer and goes through setVisible(), which raises it and
 * pushes it back onto the stage. destroy() undoes the listeners and drops the parts; the size and
 * text methods do nothing after that.
 */
#include "brindlekit/system/debug/TooltipOverlay.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/system/debug/DebuggerUtil.h"
#include "display/PointerTarget.h"
#include "display/Stage.h"

namespace brindlekit {

uint32_t TooltipOverlay::BG_COLOR = 0xFF3A3A3A;
double TooltipOverlay::TEXT_ALPHA = 0.8;
int32_t TooltipOverlay::MARGIN_X = 10;
int32_t TooltipOverlay::MARGIN_Y = 10;

namespace {

// NaN and infinities become 0, because converting them to an integer is undefined.
int32_t truncated(double value) { return std::isfinite(value) ? static_cast<int32_t>(value) : 0; }

}  // namespace

TooltipOverlay::TooltipOverlay(display::Sprite* owner, const std::string& text, double maxWidth, double maxHeight)
    : owner(rt::refOf(owner)), maxSize(display::Point(maxWidth, maxHeight)) {
  // Stretched sideways only, this stays a two-pixel line under the box.
  _shadow = rt::make<display::Bitmap>(rt::make<display::BitmapData>(1, 2, true, 0xFF000000u));
  _background = rt::make<display::Bitmap>(rt::make<display::BitmapData>(1, 1, true, BG_COLOR));
  textField = DebuggerUtil::createTextField(2, 1);
  textField->setAlpha(TEXT_ALPHA);
  textField->setText(text);
  textField->setWordWrap(true);
  addChild(_shadow);
  addChild(_background);
  addChild(textField);
  updateSize();
  setVisible(false);
  if (owner) {
    // The handler captures a bare this, so destroy() must unhook it before the overlay dies.
    auto handler = [this](display::Event& event) { handleMouseEvents(static_cast<display::MouseEvent&>(event)); };
    overListener_ = owner->addEventListener(display::PointerTarget::MOUSE_OVER, handler);
    outListener_ = owner->addEventListener(display::PointerTarget::MOUSE_OUT, handler);
  }
}

void TooltipOverlay::setText(const std::string& text) {
  if (!textField) return;
  textField->setText(text);
  updateSize();
  ensureOnScreen();
}

void TooltipOverlay::resize(double width, double height) {
  if (!maxSize) return;
  // A zero turns the limit off, and updateSize() then fits that side to the text.
  maxSize->x = std::abs(truncated(width));
  maxSize->y = std::abs(truncated(height));
  updateSize();
}

void TooltipOverlay::updateSize() {
  if (!maxSize || !textField) return;
  // Each side is the fixed size if above zero, else the measured text, plus 8 pixels: a text width
  // of 92.6 gives 92 + 8 = 100.
  _width = truncated(maxSize->x > 0 ? maxSize->x : textField->textWidth()) + 8;
  _height = truncated(maxSize->y > 0 ? maxSize->y : textField->textHeight()) + 8;
  _background->setScaleX(_width);
  _background->setScaleY(_height);
  _shadow->setScaleX(_width);
  _shadow->setY(_height);
  textField->setWidth(_width);
}

void TooltipOverlay::reposition(double x, double y) {
  setX(x);
  setY(y);
  ensureOnScreen();
}

void TooltipOverlay::setVisible(bool value) {
  display::Sprite::setVisible(value);
  if (!visible()) return;
  putOnTop();
  ensureOnScreen();
}

void TooltipOverlay::putOnTop() {
  if (display::DisplayObjectContainer* holder = parent()) holder->addChild(rt::refOf(this));
}

void TooltipOverlay::ensureOnScreen() {
  const display::Stage* onStage = stage();
  if (!onStage) return;
  setX(std::max(x(), 0.0));
  setY(std::max(y(), 0.0));
  const auto box = display::PointerTarget::boundsInParent(*this);
  const double shownWidth = box ? box->width : 0, shownHeight = box ? box->height : 0;
  const double stageWidth = onStage->stageWidth(), stageHeight = onStage->stageHeight();
  // At x 780, a box 100 wide on an 800 wide stage gets dx = 800 - 880 = -80 and lands at 700. A
  // box wider than the stage ends with a negative x, as this step runs after the clamp to 0.
  const double dx = x() + shownWidth >= stageWidth ? stageWidth - (shownWidth + x()) : 0;
  const double dy = y() + shownHeight >= stageHeight ? stageHeight - (shownHeight + y()) : 0;
  setX(x() + dx);
  setY(y() + dy);
}

void TooltipOverlay::handleMouseEvents(const display::MouseEvent& event) {
  if (event.type() == display::PointerTarget::MOUSE_OVER) {
    if (visible()) return;
    // The position must be set before setVisible(), which corrects it against the stage edges.
    setX(event.stageX + MARGIN_X);
    setY(event.stageY + MARGIN_Y);
    setVisible(true);
  } else if (event.type() == display::PointerTarget::MOUSE_OUT) {
    setVisible(false);
  }
}

void TooltipOverlay::destroy() {
  for (rt::Ref<display::DisplayObject> part : {rt::Ref<display::DisplayObject>(_shadow),
                                               rt::Ref<display::DisplayObject>(_background),
                                               rt::Ref<display::DisplayObject>(textField)}) {
    if (part && contains(part.get())) removeChild(part);
  }
  _shadow = _background = nullptr;
  textField = nullptr;
  maxSize.reset();
  if (owner) {
    owner->removeEventListener(display::PointerTarget::MOUSE_OVER, overListener_);
    owner->removeEventListener(display::PointerTarget::MOUSE_OUT, outListener_);
  }
  owner = nullptr;
}

}  // namespace brindlekit
