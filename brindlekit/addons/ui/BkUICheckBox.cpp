/*
 * Assembles a check box from a box sprite, a mark sprite and a text button that catches the
 * clicks. The constructor keeps the arguments until construct turns them into members and then
 * releases the sprite arguments. A click reaches _clickCheck, which flips the state through
 * set_checked before telling anyone. Text changes only raise checkbox_dirty; the next update
 * redraws the label, places it again and fits the button to the measured text.
 */
#include "brindlekit/addons/ui/BkUICheckBox.h"

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/math/BkPoint.h"
#include "display/text/TextField.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"

namespace brindlekit {

BkUICheckBox::BkUICheckBox(double x, double y, rt::Dynamic box, rt::Dynamic check, std::optional<std::string> label,
                           double labelWidth, BkUIParams params, Callback callback)
    : BkUIGroup(0, 0),
      callback(std::move(callback)),
      boxArg_(std::move(box)),
      checkArg_(std::move(check)),
      labelArg_(std::move(label)),
      labelWidth_(labelWidth),
      x_(x),
      y_(y) {
  set_params(params);
}

// Tries a sprite first and returns that same object. Null loads the fallback id, a string loads as
// an asset id, and whatever remains is converted to a bitmap.
rt::Ref<BkSprite> BkUICheckBox::spriteOf(const rt::Dynamic& asset, const std::string& fallback, bool animated) {
  if (asset.isInstance()) {
    if (auto sprite = rt::dynamicCast<BkSprite>(asset.asInstance())) return sprite;
  }
  auto sprite = rt::make<BkSprite>(0, 0);
  if (asset.isNull()) {
    sprite->loadGraphic(fallback, animated);
  } else if (asset.isString()) {
    sprite->loadGraphic(asset.asString(), animated);
  } else {
    sprite->loadGraphic(rt::fromDynamic<rt::Ref<display::BitmapData>>(asset), animated);
  }
  return sprite;
}

void BkUICheckBox::construct() {
  BkUIGroup::construct();
  box = spriteOf(boxArg_, BkUIAssets::IMG_CHECK_BOX, true);
  button = rt::make<BkUIButton>(0, 0, labelArg_, [this] { _clickCheck(); });
  if (auto* text = dynamic_cast<BkText*>(button->label.get())) {
    text->setFormat(std::nullopt, 8, 0xFFFFFF, std::string("left"), BkTextBorderStyle::OUTLINE);
    // The field gets the full label width here; update later narrows the button, not this field.
    text->set_fieldWidth(labelWidth_);
  }
  button->up_color = button->down_color = button->over_color = 0xFFFFFF;
  button->up_toggle_color = button->down_toggle_color = button->over_toggle_color = 0xFFFFFF;
  // With a box 16 wide, a box_space of 2 and a label width of 100, the button starts 118 wide and
  // covers both box and label.
  const auto width = static_cast<int32_t>(box->get_width() + box_space + labelWidth_);
  const auto height = static_cast<int32_t>(box->get_height());
  const BkUITypedButton::Assets clear = {rt::Dynamic(""), rt::Dynamic(""), rt::Dynamic("")};
  button->loadGraphicSlice9(&clear, width, height);
  max_width = width;
  mark = spriteOf(checkArg_, BkUIAssets::IMG_CHECK_MARK, false);
  add(box);
  add(mark);
  add(button);
  anchorLabelX();
  anchorLabelY();
  mark->visible = false;
  checked = false;
  button->setAllLabelOffsets(0, 0);
  // The group is built at 0, 0 and moved only after its members are in it. The text offsets set
  // next anchor the label again, since its height depends on the box's final y.
  set_x(x_);
  set_y(y_);
  set_textX(0);
  set_textY(0);
  boxArg_ = rt::Dynamic();
  checkArg_ = rt::Dynamic();
}

void BkUICheckBox::destroy() {
  // The group destroys its members, the box, the mark and the button among them.
  BkUIGroup::destroy();
  // Cleared after the group has destroyed them; methods that test button for null then do nothing.
  mark = nullptr;
  box = nullptr;
  button = nullptr;
  callback = nullptr;
}

void BkUICheckBox::update(double elapsed) {
  BkUIGroup::update(elapsed);
  if (!checkbox_dirty || !button || !button->label) return;
  // Forces the text to redraw now, so that the width read below belongs to the new text and not to
  // the previous one.
  if (auto* uiText = dynamic_cast<BkUIText*>(button->label.get())) uiText->drawFrame(true);
  anchorLabelX();
  anchorLabelY();
  auto* text = dynamic_cast<BkText*>(button->label.get());
  const double textWidth = text && text->textField ? text->textField->textWidth() : 0;
  // A box frame of 16, a space of 2 and text 40 wide make a button 58 wide, so clicks beyond the
  // words miss it.
  button->set_width(box->frameWidth + box_space + textWidth);
  checkbox_dirty = false;
}

// Sets only the group's own flag and does not call the base setter, because the mark's visible
// flag carries the checked state and must not be overwritten.
bool BkUICheckBox::set_visible(bool value) {
  visible = value;
  return value;
}

uint32_t BkUICheckBox::set_color(uint32_t value) {
  if (button) {
    if (auto* text = dynamic_cast<BkText*>(button->label.get())) text->set_color(value);
  }
  return BkUIGroup::set_color(value);
}

// Changes the state silently: the callback and the event belong to _clickCheck, so setting it from
// code notifies nobody.
bool BkUICheckBox::set_checked(bool value) {
  if (mark) mark->visible = value;
  checked = value;
  return value;
}

void BkUICheckBox::_clickCheck() {
  if (!visible) return;
  // Flipped before the callback and the event, so both see the new state.
  set_checked(!checked);
  if (callback) callback();
  if (broadcastToBkUI) BkUI::event(CLICK_EVENT, this, rt::Dynamic(checked), params);
}

rt::Ref<BkUIText> BkUICheckBox::getLabel() { return button ? button->getLabel() : nullptr; }

rt::Ref<BkUIText> BkUICheckBox::setLabel(const rt::Ref<BkUIText>& label) {
  return button ? button->setLabel(label) : nullptr;
}

std::string BkUICheckBox::get_text() const {
  auto* text = button ? dynamic_cast<BkText*>(button->label.get()) : nullptr;
  return text ? text->text : std::string();
}

std::string BkUICheckBox::set_text(const std::string& value) {
  if (auto* text = button ? dynamic_cast<BkText*>(button->label.get()) : nullptr) text->set_text(value);
  // The new width is not measured here but in the next update.
  checkbox_dirty = true;
  return value;
}

double BkUICheckBox::set_textX(double value) {
  textX = value;
  anchorLabelX();
  return textX;
}

double BkUICheckBox::set_textY(double value) {
  textY = value;
  anchorLabelY();
  return textY;
}

// Null becomes a new array, so params can be used without a test. A given array is kept, not
// copied, and the added record shows up in the caller's array too.
BkUIParams BkUICheckBox::set_params(const BkUIParams& value) {
  params = value ? value : rt::make<rt::DynamicArray>();
  auto record = rt::make<rt::AnonObject>();
  record->set("name", rt::Dynamic("checked"));
  record->set("value", rt::Dynamic(false));
  params->items.emplace_back(record);
  return params;
}

bool BkUICheckBox::set_skipButtonUpdate(bool value) {
  skipButtonUpdate = value;
  if (button) button->set_skipButtonUpdate(value);
  return skipButtonUpdate;
}

// The negative offset draws the label further right while the button stays over the box: a box 16
// wide with a space of 2 and textX of 0 gives -18.
void BkUICheckBox::anchorLabelX() {
  if (!button || !box) return;
  if (auto* label = dynamic_cast<BkSprite*>(button->label.get())) label->offset->set_x(-(box->get_width() + box_space + textX));
}

// Centres the button on the box: with the box at y = 10 and 16 high, a button 20 high goes to y =
// 8, plus textY.
void BkUICheckBox::anchorLabelY() {
  if (!button || !box) return;
  button->set_y(box->y + (box->get_height() - button->get_height()) * 0.5 + textY);
}

// Takes a timer only to fit a timer callback; the argument is ignored.
void BkUICheckBox::anchorTime(BkTimer*) { anchorLabelY(); }

}  // namespace brindlekit
