/*
 * Adds a toggled look, separate hover tracking, a second label and toolkit events to a typed
 * button. Mouse handlers run the base handler, then style the label for the new state and last
 * send the event, so listeners see a finished button. Each frame, update settles the hover state
 * and puts the right label in place, while set_x and set_y carry the label along at once. Resizing
 * rebuilds the graphic, then the label, then the centring, because each step needs the sizes left
 * by the one before.
 */
#include "brindlekit/addons/ui/BkUITypedButton.h"

#include <cmath>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/animation/BkAnimationController.h"
#include "brindlekit/group/BkSpriteGroup.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/text/BkText.h"

namespace brindlekit {

BkUITypedButton::BkUITypedButton(double x, double y, BkButtonEvent::Callback onClick)
    : BkTypedButton(x, y, std::move(onClick)) {
  // The toggled animations sit three places after their plain counterparts, which is what
  // updateStatusAnimation counts on.
  statusAnimations.resize(6);
  statusAnimations[3] = "normal_toggled";
  statusAnimations[4] = "highlight_toggled";
  statusAnimations[5] = "pressed_toggled";
  labelAlphas = {1, 1, 1};
}

void BkUITypedButton::construct() {
  // The point must exist before there is a label, since the position setters read it as soon as
  // one is present.
  _centerLabelOffset = BkPoint::get(0, 0);
  BkTypedButton::construct();
}

void BkUITypedButton::destroy() {
  BkUI::releaseFocusEverywhere(*this);
  // The button gives this point back to the pool, so a point handed to it must not be shared or
  // released by anyone else.
  if (resize_point) resize_point->put();
  resize_point = nullptr;
  toggle_label = nullptr;
  BkTypedButton::destroy();
}

// ---------------------------------------------------------------- label

double BkUITypedButton::labelCoordinate(double value) const {
  // Adding a half and cutting the fraction turns 10.4 into 10 and 10.5 into 11. Cutting goes
  // towards zero, so -10.7 gives -10.
  return round_labels ? std::trunc(value + 0.5) : value;
}

const BkPoint* BkUITypedButton::statusLabelOffset() const {
  return status >= 0 && status < static_cast<int32_t>(labelOffsets.size()) ? labelOffsets[status].get() : nullptr;
}

void BkUITypedButton::placeLabel(BkSprite& shown) {
  // A status without an offset counts as 0. With the button at 100, a centring offset of 12.5 and
  // a status offset of 1, the label goes to 113.5, or to 114 when labels are rounded.
  const BkPoint* offset = statusLabelOffset();
  const double offsetX = offset ? offset->x() : 0;
  const double offsetY = offset ? offset->y() : 0;
  shown.set_x(labelCoordinate(_centerLabelOffset->x() + x + offsetX));
  shown.set_y(labelCoordinate(_centerLabelOffset->y() + y + offsetY));
}

BkSprite* BkUITypedButton::fetchAndShowCorrectLabel() {
  // A button without toggling returns early and leaves the label's visibility as applyLabelStyle
  // set it. Otherwise one label is shown and the other hidden, and the plain label serves both
  // states if there is no toggle label.
  if (!has_toggle) return _spriteLabel;
  if (toggled && toggle_label) {
    if (_spriteLabel) _spriteLabel->visible = false;
    toggle_label->visible = true;
    return toggle_label.get();
  }
  if (toggle_label) toggle_label->visible = false;
  if (_spriteLabel) _spriteLabel->visible = true;
  return _spriteLabel;
}

void BkUITypedButton::setAllLabelOffsets(double offsetX, double offsetY) {
  for (rt::Ref<BkPoint>& offset : labelOffsets) {
    if (offset) offset->set(offsetX, offsetY);
  }
}

void BkUITypedButton::setCenterLabelOffset(double offsetX, double offsetY) { _centerLabelOffset->set(offsetX, offsetY); }

rt::Ref<BkPoint> BkUITypedButton::getCenterLabelOffset() const {
  // The caller gets a pooled copy, so changing it does not move the label, and should put it back
  // when done, as copyStyle does.
  return BkPoint::get(_centerLabelOffset->x(), _centerLabelOffset->y());
}

void BkUITypedButton::autoCenterLabel() {
  if (!label || !_spriteLabel) return;
  double offsetX = 0;
  double offsetY = 0;
  // For text the width of the field is used, not the sprite's width. A field 50 wide in a button
  // 80 wide gives an offset of 15. Only the offset is stored here; the label moves with the next
  // position change or update.
  if (auto* text = dynamic_cast<BkText*>(_spriteLabel)) {
    offsetX = get_width() - text->get_fieldWidth();
    offsetY = get_height() - text->get_height();
  } else {
    offsetX = get_width() - _spriteLabel->get_width();
    offsetY = get_height() - _spriteLabel->get_height();
  }
  _centerLabelOffset->set(offsetX * 0.5, offsetY * 0.5);
}

rt::Ref<BkSprite> BkUITypedButton::set_toggle_label(const rt::Ref<BkSprite>& sprite) {
  // The plain label has to be set first: without it the sprite is not stored and null is returned.
  if (!label) return nullptr;
  toggle_label = sprite;
  return toggle_label;
}

// ---------------------------------------------------------------- states

bool BkUITypedButton::set_toggled(bool value) {
  // Setting the flag from code changes the animation but sends no event and does not restyle the
  // label.
  toggled = value;
  updateStatusAnimation();
  return toggled;
}

// Hover is kept in an input of its own, where "pressed" means the mouse is over the button, so it
// does not mix with the real mouse press.
bool BkUITypedButton::get_justMousedOver() const { return inputOver.get_justPressed(); }
bool BkUITypedButton::get_mouseIsOver() const { return inputOver.get_pressed(); }
bool BkUITypedButton::get_mouseIsOut() const { return inputOver.get_released(); }
bool BkUITypedButton::get_justMousedOut() const { return inputOver.get_justReleased(); }

BkUIParams BkUITypedButton::set_params(const BkUIParams& value) {
  params = value;
  return params;
}

bool BkUITypedButton::set_skipButtonUpdate(bool value) {
  skipButtonUpdate = value;
  return skipButtonUpdate;
}

void BkUITypedButton::forceStateHandler(const std::string& event) {
  // The handler runs in full, as for real input: a forced click also flips a toggle button and
  // sends its event. Unknown names are ignored.
  if (event == CLICK_EVENT) onUpHandler();
  else if (event == DOWN_EVENT) onDownHandler();
  else if (event == OUT_EVENT) onOutHandler();
  else if (event == OVER_EVENT) onOverHandler();
}

void BkUITypedButton::applyLabelStyle(LabelStyle style) {
  if (!label) return;
  BkSprite* shown = fetchAndShowCorrectLabel();
  if (!shown) return;
  const bool t = toggled;
  switch (style) {
    case LabelStyle::Up:
      shown->visible = t ? up_toggle_visible : up_visible;
      // A colour that is not set leaves the label with the colour it had in the previous state.
      if (auto c = t ? up_toggle_color : up_color) shown->set_color(*c);
      break;
    case LabelStyle::Over:
      shown->visible = t ? over_toggle_visible : over_visible;
      if (auto c = t ? over_toggle_color : over_color) shown->set_color(*c);
      break;
    case LabelStyle::Down:
      shown->visible = t ? down_toggle_visible : down_visible;
      if (auto c = t ? down_toggle_color : down_color) shown->set_color(*c);
      break;
  }
}

void BkUITypedButton::sendEvent(const std::string& eventName) {
  if (broadcastToBkUI) BkUI::event(eventName, this, rt::Dynamic(), params);
}

void BkUITypedButton::onUpHandler() {
  if (has_toggle) {
    // The flag flips before the base handler runs, so whatever that handler calls already sees the
    // new toggle state, and so does the label style after it.
    toggled = !toggled;
    updateStatusAnimation();
  }
  BkTypedButton::onUpHandler();
  applyLabelStyle(LabelStyle::Up);
  sendEvent(CLICK_EVENT);
}

void BkUITypedButton::onDownHandler() {
  BkTypedButton::onDownHandler();
  applyLabelStyle(LabelStyle::Down);
  sendEvent(DOWN_EVENT);
}

void BkUITypedButton::onOverHandler() {
  BkTypedButton::onOverHandler();
  inputOver.press();
  applyLabelStyle(LabelStyle::Over);
  sendEvent(OVER_EVENT);
}

void BkUITypedButton::onOutHandler() {
  BkTypedButton::onOutHandler();
  inputOver.release();
  applyLabelStyle(LabelStyle::Up);
  sendEvent(OUT_EVENT);
}

// ---------------------------------------------------------------- frame

void BkUITypedButton::update(double elapsed) {
  BkTypedButton::update(elapsed);
  // The status can fall back to normal without the out handler having run, and the hover would
  // then stay on. The frame in which the mouse button is released is left out, so a click does not
  // end the hover.
  if (status == NORMAL && inputOver.get_pressed() && !input.get_justReleased()) inputOver.release();
  // This has to come after the base update, whose handlers press and release this input.
  inputOver.update();
  if (label) {
    if (BkSprite* shown = fetchAndShowCorrectLabel()) {
      placeLabel(*shown);
      // The label scrolls exactly as the button: it shares the button's point.
      if (shown->scrollFactor != scrollFactor) shown->scrollFactor = scrollFactor;
    }
  }
}

void BkUITypedButton::updateButton() {
  if (!skipButtonUpdate) BkTypedButton::updateButton();
}

void BkUITypedButton::updateStatusAnimation() {
  if (has_toggle && toggled && animation) {
    // Status 1 gives 4, "highlight_toggled". A toggled button with an animation returns without
    // reaching the base, which would play the plain one.
    const size_t index = static_cast<size_t>(status + 3);
    if (index < statusAnimations.size()) animation->play(std::string_view(statusAnimations[index]));
    return;
  }
  BkTypedButton::updateStatusAnimation();
}

void BkUITypedButton::draw() {
  BkTypedButton::draw();
  // The toggle label belongs to this class, so it is drawn here, after the base has drawn, on the
  // button's cameras.
  if (has_toggle && toggled && toggle_label && toggle_label->visible) {
    toggle_label->set_cameras(get_cameras());
    toggle_label->draw();
  }
}

bool BkUITypedButton::set_visible(bool value) {
  // Ending the hover here keeps a button hidden under the mouse from still reporting the mouse as
  // over it.
  if (visible && !value) inputOver.release();
  return BkTypedButton::set_visible(value);
}

double BkUITypedButton::set_x(double value) {
  // The base goes first, because the label position below is computed from the updated x.
  BkTypedButton::set_x(value);
  if (label && _spriteLabel) {
    const BkPoint* offset = statusLabelOffset();
    _spriteLabel->set_x(labelCoordinate(_centerLabelOffset->x() + x + (offset ? offset->x() : 0)));
    if (has_toggle && toggle_label) toggle_label->set_x(_spriteLabel->x);
  }
  return value;
}

double BkUITypedButton::set_y(double value) {
  BkTypedButton::set_y(value);
  if (label && _spriteLabel) {
    const BkPoint* offset = statusLabelOffset();
    _spriteLabel->set_y(labelCoordinate(_centerLabelOffset->y() + y + (offset ? offset->y() : 0)));
    if (has_toggle && toggle_label) toggle_label->set_y(_spriteLabel->y);
  }
  return value;
}

void BkUITypedButton::graphicLoaded() {
  BkTypedButton::graphicLoaded();
  setupAnimation("normal_toggled", 3);
  setupAnimation("highlight_toggled", 4);
  setupAnimation("pressed_toggled", 5);
  if (_autoCleanup) cleanup();
}

// ---------------------------------------------------------------- size and style

void BkUITypedButton::resize(double width, double height) { doResize(width, height, true); }

void BkUITypedButton::doResize(double width, double height, bool redraw) {
  // Old size and label margins are measured first, since loading the new graphic changes the
  // button's size.
  const double oldWidth = get_width();
  const double oldHeight = get_height();
  double labelMarginX = 0;
  double labelMarginY = 0;
  if (label && _spriteLabel) {
    labelMarginX = get_width() - _spriteLabel->get_width();
    labelMarginY = get_height() - _spriteLabel->get_height();
  }
  // NaN sizes count as unset, like zero ones.
  if (!(width > 0)) width = 80;
  if (!(height > 0)) height = 20;
  if (redraw) {
    const auto w = static_cast<int32_t>(std::min(width, 8192.0));
    const auto h = static_cast<int32_t>(std::min(height, 8192.0));
    if (_slice9_assets) {
      // Copies are passed, so the pointers stay valid even if the load replaces these members.
      const Assets assets = *_slice9_assets;
      const std::optional<Slices> slices = _slice9_arrays;
      const std::optional<std::vector<int32_t>> indices = _frame_indeces;
      loadGraphicSlice9(&assets, w, h, slices ? &*slices : nullptr, tile, resize_ratio, has_toggle, _src_w, _src_h,
                        indices ? &*indices : nullptr);
    } else if (_no_graphic) {
      // The frames are stacked in one image, three or, with toggling, six: a height of 20 gives an
      // image 120 high.
      auto clear = rt::make<display::BitmapData>(w, h * (has_toggle ? 6 : 3), true, 0u);
      loadGraphicsUpOverDown(rt::Dynamic(clear));
    } else {
      loadGraphicSlice9(nullptr, w, h, nullptr, tile);
    }
  }
  if (label && autoResizeLabel) {
    if (auto* resizable = dynamic_cast<IResizable*>(label.get())) {
      // The margin is kept: a label 70 wide in a button 80 wide becomes 110 wide when the button
      // grows to 120.
      resizable->resize(width - labelMarginX, height - labelMarginY);
    }
  }
  autoCenterLabel();
  // The point says which share of the growth goes to the left and top. With 0.5, growing from 80
  // to 120 moves x back by 20 and keeps the centre; with 0 the corner stays. Centring comes before
  // this because the setters place the label by it.
  if (resize_point) {
    set_x(x - (get_width() - oldWidth) * resize_point->x());
    set_y(y - (get_height() - oldHeight) * resize_point->y());
  }
}

void BkUITypedButton::copyStyle(BkUITypedButton& other) {
  up_color = other.up_color;
  over_color = other.over_color;
  down_color = other.down_color;
  up_toggle_color = other.up_toggle_color;
  over_toggle_color = other.over_toggle_color;
  down_toggle_color = other.down_toggle_color;
  up_visible = other.up_visible;
  over_visible = other.over_visible;
  down_visible = other.down_visible;
  up_toggle_visible = other.up_toggle_visible;
  over_toggle_visible = other.over_toggle_visible;
  down_toggle_visible = other.down_toggle_visible;
  rt::Ref<BkPoint> center = other.getCenterLabelOffset();
  // Values are copied into this button's own points, so the two buttons share none and either can
  // be destroyed first.
  _centerLabelOffset->set(center->x(), center->y());
  center->put();
  for (size_t i = 0; i < labelOffsets.size() && i < other.labelOffsets.size(); ++i) {
    if (labelOffsets[i] && other.labelOffsets[i]) labelOffsets[i]->set(other.labelOffsets[i]->x(), other.labelOffsets[i]->y());
  }
  // The list grows to the other's length but never shrinks, so extra entries here keep their
  // values.
  if (labelAlphas.size() < other.labelAlphas.size()) labelAlphas.resize(other.labelAlphas.size(), 1);
  for (size_t i = 0; i < other.labelAlphas.size(); ++i) labelAlphas[i] = other.labelAlphas[i];
}

}  // namespace brindlekit
