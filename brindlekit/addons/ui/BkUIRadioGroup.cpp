/*
 * Builds a column of check boxes inside an inner BkUIList and moves one selection among them. The
 * radios, their ids, labels and enabled flags lie in separate vectors joined by index; radios are
 * added and kept until destroy(), while the id list decides how many are shown. construct() must
 * run first, because it makes the list that _refreshRadios fills. A click goes from the check
 * box's callback through _onCheckBoxEvent to _onClick, which moves the selection and then tells
 * the callback and the UI event route.
 */
#include "brindlekit/addons/ui/BkUIRadioGroup.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUICheckBox.h"
#include "brindlekit/addons/ui/BkUIList.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/CheckStyle.h"
#include "brindlekit/text/BkTextAlign.h"
#include "display/text/TextField.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "runtime/DynamicArray.h"

namespace brindlekit {

BkUIRadioGroup::BkUIRadioGroup(double x, double y, std::vector<std::string> ids, std::vector<std::string> labels,
                               Callback callback, double ySpace, int32_t width, int32_t height, int32_t labelWidth,
                               std::string moreString, rt::Ref<BkPoint> prevButtonOffset,
                               rt::Ref<BkPoint> nextButtonOffset, rt::Ref<BkUITypedButton> prevButton,
                               rt::Ref<BkUITypedButton> nextButton)
    : BkUIGroup(0, 0),
      callback(std::move(callback)),
      _label_width(labelWidth),
      _width(width),
      _height(height),
      _y_space(ySpace),
      x_(x),
      y_(y),
      moreString_(std::move(moreString)),
      prevButtonOffset_(std::move(prevButtonOffset)),
      nextButtonOffset_(std::move(nextButtonOffset)),
      prevButton_(std::move(prevButton)),
      nextButton_(std::move(nextButton)),
      initialIds_(std::move(ids)),
      initialLabels_(std::move(labels)) {}

// The radios are first made while _box_asset and _dot_asset are still null; loadGraphics with two
// nulls then puts the default pictures on them and lays the column out again.
void BkUIRadioGroup::construct() {
  BkUIGroup::construct();
  _list = rt::make<BkUIList>(0, 0, std::vector<rt::Ref<BkSprite>>(), 0, 0, moreString_, BkUIList::STACK_VERTICAL, 0,
                             prevButtonOffset_, nextButtonOffset_, prevButton_, nextButton_);
  prevButtonOffset_ = nextButtonOffset_ = nullptr;
  prevButton_ = nextButton_ = nullptr;
  add(_list);
  updateRadios(initialIds_, initialLabels_);
  loadGraphics(rt::Dynamic(), rt::Dynamic());
  initialIds_.clear();
  initialLabels_.clear();
  // Position comes last: the base was given 0,0 and _refreshRadios starts new radios from the
  // group's own x and y, so the column is laid out around the origin before the group moves.
  set_x(x_);
  set_y(y_);
}

void BkUIRadioGroup::destroy() {
  _list_radios.clear();
  _list_active.clear();
  _ids.clear();
  _labels.clear();
  callback = nullptr;
  activeStyle = nullptr;
  inactiveStyle = nullptr;
  // The group destroys its inner list, and the list its radios.
  BkUIGroup::destroy();
  _list = nullptr;
}

// Hides the existing radios, then lets _refreshRadios show those that have an id. With five radios
// and three new ids, radios 3 and 4 stay hidden, yet get_numRadios still answers 5. The selected
// index is left as it was.
void BkUIRadioGroup::updateRadios(const std::vector<std::string>& ids, const std::vector<std::string>& labels) {
  _ids = ids;
  _labels = labels;
  for (const rt::Ref<BkUICheckBox>& radio : _list_radios) radio->visible = false;
  _refreshRadios();
}

void BkUIRadioGroup::loadGraphics(const rt::Dynamic& box, const rt::Dynamic& dot) {
  // Turns an asset into a value to store: null gives the default key, a sprite gives the key of
  // its graphic, or the default when it has none, and another value is kept as it is.
  auto keyOf = [](const rt::Dynamic& asset, const std::string& fallback) -> rt::Dynamic {
    if (asset.isNull()) return rt::Dynamic(fallback);
    if (asset.isInstance()) {
      if (auto* sprite = dynamic_cast<BkSprite*>(asset.asInstance().get())) {
        return sprite->graphic ? rt::Dynamic(sprite->graphic->key.value_or(fallback)) : rt::Dynamic(fallback);
      }
    }
    return asset;
  };
  _box_asset = keyOf(box, BkUIAssets::IMG_RADIO);
  _dot_asset = keyOf(dot, BkUIAssets::IMG_RADIO_DOT);
  for (const rt::Ref<BkUICheckBox>& radio : _list_radios) {
    if (_box_asset.isString()) radio->box->loadGraphic(_box_asset.asString(), true);
    if (_dot_asset.isString()) radio->mark->loadGraphic(_dot_asset.asString());
  }
  _refreshRadios();
}

// Lays the column out in id order, reusing radios by index and creating the ones that are missing.
// A reused first radio stays where it is and gives the base point: at y 40 with a spacing of 25,
// the second goes to 65 and the third to 90. Without radios, the column starts at the group's own
// position.
void BkUIRadioGroup::_refreshRadios() {
  if (!_list) return;
  _list->_skipRefresh = true;
  double baseX = x;
  double baseY = y;
  double maxX = 0;
  double maxY = 0;
  for (size_t i = 0; i < _ids.size(); ++i) {
    const std::string& id = _ids[i];
    // A radio without a label shows its id in angle brackets: id "easy" becomes "<easy>".
    const std::string label = i < _labels.size() ? _labels[i] : "<" + id + ">";
    rt::Ref<BkUICheckBox> radio;
    if (i < _list_radios.size()) {
      radio = _list_radios[i];
      radio->visible = true;
      radio->set_text(label);
      if (i == 0) {
        baseX = radio->x;
        baseY = radio->y;
      } else {
        radio->set_x(std::trunc(baseX));
        radio->set_y(std::trunc(baseY));
      }
    } else {
      auto params = rt::make<rt::DynamicArray>(std::vector<rt::Dynamic>{rt::Dynamic(id), rt::Dynamic(false)});
      radio = rt::make<BkUICheckBox>(0, 0, _box_asset, _dot_asset, label, _label_width, params);
      radio->broadcastToBkUI = false;
      // The lambda is stored in the radio itself, so it captures a plain pointer; an rt::Ref there
      // would make the radio hold itself.
      BkUICheckBox* raw = radio.get();
      radio->callback = [this, raw] { _onCheckBoxEvent(raw); };
      _list->add(radio);
      radio->set_x(std::trunc(baseX));
      radio->set_y(std::trunc(baseY));
      radio->set_text(label);
      if (!_list_radios.empty()) {
        const rt::Ref<BkUICheckBox>& first = _list_radios[0];
        radio->button->copyStyle(*first->button);
        // Made from the first radio's label when no style is set. updateActives reaches the radios
        // already in the vector; the new one is not in it yet and gets the style in the call at
        // the end.
        if (!activeStyle) {
          activeStyle = makeActiveStyle();
          updateActives();
        }
        radio->button->set_width(first->button->get_width());
        radio->button->set_height(first->button->get_height());
        radio->set_textX(first->textX);
        radio->set_textY(first->textY);
      }
      _list_radios.push_back(radio);
      _list_active.push_back(true);
    }
    maxX = std::max(maxX, baseX + radio->get_width());
    maxY = std::max(maxY, baseY + radio->get_height());
    baseY += _y_space;
  }
  // A list without a fixed size grows to hold the column plus 5 pixels and is not shrunk here.
  // Three radios 20 high, 25 apart, starting at 0 end at 50 + 20 = 70, so the list becomes at
  // least 75 high.
  if (!fixedSize) {
    maxX += 5;
    maxY += 5;
    if (maxX > _list->get_width()) _list->set_width(maxX);
    if (maxY > _list->get_height()) _list->set_height(maxY);
  }
  _list->_skipRefresh = false;
  if (fixedSize) _list->refreshList();
  updateActives();
}

void BkUIRadioGroup::updateActives() {
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    BkUICheckBox& radio = *_list_radios[i];
    const bool enabled = i < _list_active.size() && _list_active[i];
    radio.set_active(enabled);
    const rt::Ref<CheckStyle>& style = enabled ? activeStyle : inactiveStyle;
    if (style) style->applyToCheck(radio);
  }
}

rt::Ref<CheckStyle> BkUIRadioGroup::styleOfLabel(const BkText& label) {
  std::optional<display::TextFormatAlign> align;
  if (label.textField) align = label.textField->defaultTextFormat()->align;
  auto border = rt::make<BorderDef>(label.borderStyle, label.borderColor, label.borderSize, label.borderQuality);
  return rt::make<CheckStyle>(0xFFFFFFu, FontDef::copyFromBkText(label), BkTextAlign::fromOpenFL(align), label.color,
                              border);
}

rt::Ref<CheckStyle> BkUIRadioGroup::makeActiveStyle() const {
  if (_list_radios.empty()) return nullptr;
  const BkUICheckBox& first = *_list_radios[0];
  rt::Ref<BkUIText> label = first.button ? first.button->getLabel() : nullptr;
  return label ? styleOfLabel(*label) : nullptr;
}

const rt::Ref<CheckStyle>& BkUIRadioGroup::set_activeStyle(rt::Ref<CheckStyle> style) {
  activeStyle = std::move(style);
  updateActives();
  return activeStyle;
}

const rt::Ref<CheckStyle>& BkUIRadioGroup::set_inactiveStyle(rt::Ref<CheckStyle> style) {
  inactiveStyle = std::move(style);
  updateActives();
  return inactiveStyle;
}

// An index past the last radio gives false; a negative one gives true and changes nothing. The
// label list can be shorter than the radio list, so it is padded with empty texts: two labels and
// index 4 make a list of five.
bool BkUIRadioGroup::updateLabel(int32_t index, const std::string& label) {
  if (index >= get_numRadios()) return false;
  if (index < 0) return true;
  if (static_cast<size_t>(index) >= _labels.size()) _labels.resize(static_cast<size_t>(index) + 1);
  _labels[static_cast<size_t>(index)] = label;
  const rt::Ref<BkUICheckBox>& radio = _list_radios[static_cast<size_t>(index)];
  radio->button->set_width(_label_width);
  radio->set_text(label);
  return true;
}

bool BkUIRadioGroup::updateId(int32_t index, const std::string& id) {
  if (index >= get_numRadios()) return false;
  if (index < 0) return true;
  if (static_cast<size_t>(index) >= _ids.size()) _ids.resize(static_cast<size_t>(index) + 1);
  _ids[static_cast<size_t>(index)] = id;
  return true;
}

// The bound is the id list, not the radio list, so a selected index of -1, or one left from a
// longer list, gives nullopt, which get_selectedId passes on.
std::optional<std::string> BkUIRadioGroup::getId(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _ids.size()) return std::nullopt;
  return _ids[static_cast<size_t>(index)];
}

std::optional<std::string> BkUIRadioGroup::getLabel(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _labels.size()) return std::nullopt;
  return _labels[static_cast<size_t>(index)];
}

bool BkUIRadioGroup::getIsVisible(int32_t index) const {
  if (index < 0 || index >= get_numRadios()) return false;
  return _list_radios[static_cast<size_t>(index)]->visible;
}

void BkUIRadioGroup::show(bool value) {
  if (!_list) return;
  if (const auto* slots = _list->memberSlots()) {
    for (const rt::Ref<BkBasic>& member : *slots) {
      if (member) member->set_visible(value);
    }
  }
}

void BkUIRadioGroup::setRadioActive(int32_t index, bool value) {
  if (index >= 0 && static_cast<size_t>(index) < _list_active.size()) _list_active[static_cast<size_t>(index)] = value;
  updateActives();
}

// Works at two levels: _clickable makes _onClick refuse clicks, and set_active changes the radios
// at once. _list_active is not touched, so the flags given to setRadioActive are kept.
bool BkUIRadioGroup::set_clickable(bool value) {
  _clickable = value;
  for (const rt::Ref<BkUICheckBox>& radio : _list_radios) radio->set_active(value);
  return _clickable;
}

bool BkUIRadioGroup::set_skipButtonUpdate(bool value) {
  skipButtonUpdate = value;
  for (const rt::Ref<BkUICheckBox>& radio : _list_radios) radio->set_skipButtonUpdate(value);
  return skipButtonUpdate;
}

BkUIParams BkUIRadioGroup::set_params(const BkUIParams& value) {
  params = value;
  return params;
}

double BkUIRadioGroup::set_width(double value) {
  BkUIGroup::set_width(value);
  if (fixedSize && _list) _list->set_width(value);
  return value;
}

double BkUIRadioGroup::set_height(double value) {
  BkUIGroup::set_height(value);
  if (fixedSize && _list) _list->set_height(value);
  return value;
}

int32_t BkUIRadioGroup::set_selectedIndex(int32_t index) {
  _selected = index;
  for (size_t i = 0; i < _list_radios.size(); ++i) _list_radios[i]->set_checked(static_cast<int32_t>(i) == index);
  if (index < 0 || index >= get_numRadios()) _selected = -1;
  return _selected;
}

// Shared by set_selectedId and set_selectedLabel: compares the entry at each radio's index with
// the wanted text. Without a match _selected stays -1 and the result is nullopt. Both setters
// return an id, not a label.
std::optional<std::string> BkUIRadioGroup::selectWhere(const std::vector<std::string>& values,
                                                       const std::optional<std::string>& wanted) {
  _selected = -1;
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    _list_radios[i]->set_checked(false);
    const std::optional<std::string> value =
        i < values.size() ? std::optional<std::string>(values[i]) : std::nullopt;
    if (value == wanted) {
      _list_radios[i]->set_checked(true);
      _selected = static_cast<int32_t>(i);
    }
  }
  return getId(_selected);
}

std::optional<std::string> BkUIRadioGroup::set_selectedId(const std::optional<std::string>& id) {
  return selectWhere(_ids, id);
}

std::optional<std::string> BkUIRadioGroup::set_selectedLabel(const std::optional<std::string>& label) {
  return selectWhere(_labels, label);
}

// The line count is turned into a height with one pixel to spare: 4 lines at a spacing of 25 give
// 4 * 25 + 1 = 101. The counts are read last, after the scroll and the new height.
rt::Ref<BkPoint> BkUIRadioGroup::setLineScroll(int32_t index, std::optional<int32_t> lines) {
  _list->set_scrollIndex(index);
  if (lines && _list->stacking == BkUIList::STACK_VERTICAL) set_height(*lines * _y_space + 1);
  return BkPoint::get(_list->amountPrevious, _list->amountNext);
}

void BkUIRadioGroup::_onCheckBoxEvent(BkUICheckBox* checkBox) { _onClick(checkBox, true); }

bool BkUIRadioGroup::_onClick(BkUICheckBox* checkBox, bool doCallback) {
  if (!_clickable) return false;
  for (size_t i = 0; i < _list_radios.size(); ++i) {
    _list_radios[i]->set_checked(false);
    if (_list_radios[i].get() == checkBox) {
      _selected = static_cast<int32_t>(i);
      _list_radios[i]->set_checked(true);
    }
  }
  if (!doCallback) return true;
  const std::optional<std::string> id = getId(_selected);
  // The selection is already updated here, so a callback that reads the selected id sees the new
  // choice. The callback runs before the event is sent.
  if (callback) callback(id);
  if (broadcastToBkUI) BkUI::event(CLICK_EVENT, this, id ? rt::Dynamic(*id) : rt::Dynamic(), params);
  return true;
}

}  // namespace brindlekit
