#include "brindlekit/addons/ui/BkUIDropDownMenu.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/input/mouse/BkMouse.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/util/BkDestroyUtil.h"

namespace brindlekit {

BkUIDropDownMenu::BkUIDropDownMenu(double x, double y, Entries data, Callback callback,
                                   rt::Ref<BkUIDropDownHeader> header, rt::Ref<BkUI9SliceSprite> dropPanel,
                                   Buttons buttonList)
    : BkUIGroup(x, y), header(std::move(header)), dropPanel(std::move(dropPanel)), callback(std::move(callback)),
      data_(std::move(data)), buttonList_(std::move(buttonList)) {}

void BkUIDropDownMenu::construct() {
  BkUIGroup::construct();
  if (!header) header = rt::make<BkUIDropDownHeader>();
  const double w = header->background->get_width();
  const double h = header->background->get_height();
  if (!dropPanel) {
    dropPanel = rt::make<BkUI9SliceSprite>(0, 0, BkUIAssets::IMG_BOX, display::Rectangle(0, 0, w, h),
                                           BkUI9SliceSprite::Slices{1, 1, 14, 14});
  }
  if (!data_.empty()) {
    for (size_t i = 0; i < data_.size(); ++i) {
      list.push_back(makeListButton(static_cast<int32_t>(i), data_[i]->label, data_[i]->name));
    }
    selectSomething(data_[0]->name, data_[0]->label);
  } else {
    for (const rt::Ref<BkUIButton>& button : buttonList_) {
      list.push_back(button);
      button->resize(w, h);
      button->set_x(1);
    }
  }
  data_.clear();
  buttonList_.clear();
  updateButtonPositions();
  dropPanel->visible = false;
  resizePanel();
  // The group measures its bounds once, after the last member, not after
  // every entry (which went over all the entries before it each time).
  const bool measures = autoBounds;
  autoBounds = false;
  add(dropPanel);
  // Added in one go: one look through the members for all the entries.
  std::vector<rt::Ref<BkSprite>> entries(list.begin(), list.end());
  addAll(entries);
  for (const rt::Ref<BkUIButton>& button : list) button->set_visible(false);
  header->button->onUp->callback = [this] { onDropdown(); };
  autoBounds = measures;
  add(header);
}

BkUIDropDownMenu::Entries BkUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& labels,
                                                               bool useIndexAsId) {
  Entries entries;
  for (size_t i = 0; i < labels.size(); ++i) {
    entries.push_back(rt::make<StrNameLabel>(useIndexAsId ? std::to_string(i) : labels[i], labels[i]));
  }
  return entries;
}

rt::Ref<BkUIButton> BkUIDropDownMenu::makeListButton(int32_t index, const std::string& label,
                                                     const std::string& name) {
  const int32_t w = static_cast<int32_t>(header->background->get_width());
  const int32_t h = static_cast<int32_t>(header->background->get_height());
  // Loaded at the size the entry ends at (the resize below): pictures at the
  // header's size would lose their last user at that resize and be painted
  // anew for the next entry; at the final size every entry shares one.
  const auto entryW = static_cast<int32_t>(header->background->get_width() - 2);
  const auto entryH = static_cast<int32_t>(header->background->get_height() - 1);
  // No default graphics: the entry's own are loaded below, and a picture
  // made only to be replaced would be painted again for every entry. The
  // label is the button's usual one (size 8, 0x333333), made at the width
  // the button gives its label and in its final alignment before its text
  // is painted, so it gets one graphic and is painted once.
  auto t = rt::make<BkUIButton>(0, 0, std::nullopt, nullptr, false);
  auto text = rt::make<BkUIText>(0, 0, entryW > 0 ? entryW : w, std::string(), 8);
  text->setFormat(std::nullopt, 8, 0x333333, std::string("left"));
  text->set_text(label);
  t->set_label(text);
  t->broadcastToBkUI = false;
  t->onUp->callback = [this, index] { onClickItem(index); };
  t->name = name;
  const BkUITypedButton::Assets assets = {rt::Dynamic(BkUIAssets::IMG_INVIS), rt::Dynamic(BkUIAssets::IMG_HILIGHT),
                                          rt::Dynamic(BkUIAssets::IMG_HILIGHT)};
  const BkUITypedButton::Slices slices(3, std::vector<int32_t>{1, 1, 3, 3});
  t->loadGraphicSlice9(&assets, entryW > 0 ? entryW : w, entryH > 0 ? entryH : h, &slices, 0);
  // Cancels the usual one-pixel drop of the label while pressed.
  if (t->labelOffsets.size() > 2 && t->labelOffsets[2]) t->labelOffsets[2]->set_y(t->labelOffsets[2]->y() - 1);
  t->up_color = 0xFF000000;
  t->over_color = 0xFFFFFFFF;
  t->down_color = 0xFFFFFFFF;
  // The graphics were loaded at this size: a resize would only load them
  // again (and the label is centred next).
  if (t->get_width() != entryW || t->get_height() != entryH) {
    t->resize(header->background->get_width() - 2, header->background->get_height() - 1);
  }
  t->autoCenterLabel();
  t->set_x(1);
  for (const rt::Ref<BkPoint>& offset : t->labelOffsets) {
    if (offset) offset->set_x(offset->x() + 2);
  }
  return t;
}

std::string BkUIDropDownMenu::labelTextOf(const BkUIButton& button) {
  auto* text = dynamic_cast<BkText*>(button.label.get());
  return text ? text->text : std::string();
}

void BkUIDropDownMenu::setData(const Entries* data) {
  const bool measures = autoBounds;
  autoBounds = false;
  if (data) {
    for (size_t i = 0; i < data->size(); ++i) {
      const StrNameLabel& record = *(*data)[i];
      if (i < list.size() && list[i]) {
        if (rt::Ref<BkUIText> text = list[i]->getLabel()) text->set_text(record.label);
        list[i]->name = record.name;
      } else {
        rt::Ref<BkUIButton> button = makeListButton(static_cast<int32_t>(i), record.label, record.name);
        list.push_back(button);
        add(button);
        button->set_visible(false);
      }
    }
    removeSurplusButtons(data->size());
    if (!data->empty()) selectSomething((*data)[0]->name, (*data)[0]->label);
  }
  resizePanel();
  updateButtonPositions();
  autoBounds = measures;
  if (measures) calcBounds();
}

void BkUIDropDownMenu::removeSurplusButtons(size_t keep) {
  while (list.size() > keep) {
    rt::Ref<BkUIButton> button = list.back();
    list.pop_back();
    if (!button) continue;
    button->set_visible(false);
    button->set_active(false);
    remove(button, true);
    button->destroy();
  }
}

// An empty list still gets a panel one pixel tall: a bitmap has no zero size.
void BkUIDropDownMenu::resizePanel() {
  const double width = header->background->get_width();
  const double height = header->background->get_height() * list.size();
  if (dropPanel->visible) {
    dropPanel->resize(width, height);
    panelPainted_ = true;
    return;
  }
  // A closed list's panel is not seen: it takes its size now and is painted
  // when the list opens (a long list's panel is a tall picture).
  dropPanel->set_width(std::max(1.0, std::trunc(width)));
  dropPanel->set_height(std::max(1.0, std::trunc(height)));
  panelPainted_ = false;
}

void BkUIDropDownMenu::paintPanelIfSized() {
  if (panelPainted_) return;
  dropPanel->resize(dropPanel->get_width(), dropPanel->get_height());
  panelPainted_ = true;
}

void BkUIDropDownMenu::selectSomething(const std::string& name, const std::string& label) {
  header->text->set_text(label);
  set_selectedId(name);
  set_selectedLabel(label);
}

std::optional<std::string> BkUIDropDownMenu::set_selectedId(const std::optional<std::string>& id) {
  if (_selectedId == id) return id;
  for (const rt::Ref<BkUIButton>& button : list) {
    if (!button || button->name != id) continue;
    _selectedId = id;
    const std::string text = button->label ? labelTextOf(*button) : std::string();
    _selectedLabel = text;
    header->text->set_text(text);
    break;
  }
  return id;
}

std::optional<std::string> BkUIDropDownMenu::set_selectedLabel(const std::optional<std::string>& label) {
  if (_selectedLabel == label) return label;
  for (const rt::Ref<BkUIButton>& button : list) {
    if (!button || !label || labelTextOf(*button) != *label) continue;
    _selectedId = button->name;
    _selectedLabel = label;
    header->text->set_text(*label);
    break;
  }
  return label;
}

BkUIDropDownMenuDropDirection BkUIDropDownMenu::set_dropDirection(BkUIDropDownMenuDropDirection direction) {
  dropDirection = direction;
  updateButtonPositions();
  return direction;
}

BkUIParams BkUIDropDownMenu::set_params(const BkUIParams& value) {
  params = value;
  return params;
}

bool BkUIDropDownMenu::set_skipButtonUpdate(bool value) {
  skipButtonUpdate = value;
  header->button->set_skipButtonUpdate(value);
  return value;
}

void BkUIDropDownMenu::updateButtonPositions() {
  const double h = header->background->get_height();
  dropPanel->set_y(header->background->y);
  if (dropsUp()) {
    dropPanel->set_y(dropPanel->y - h * list.size());
  } else {
    dropPanel->set_y(dropPanel->y + h);
  }
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->set_y(dropPanel->y + i * h);
  }
}

bool BkUIDropDownMenu::dropsUp() const {
  switch (dropDirection) {
    case BkUIDropDownMenuDropDirection::Up:
      return true;
    case BkUIDropDownMenuDropDirection::Down:
      return false;
    case BkUIDropDownMenuDropDirection::Automatic:
      break;
  }
  return exceedsHeight();
}

bool BkUIDropDownMenu::exceedsHeight() const {
  return y + getPanelHeight() + header->background->get_height() > BkG::height;
}

double BkUIDropDownMenu::getPanelHeight() const { return list.size() * header->background->get_height(); }

void BkUIDropDownMenu::showList(bool show) {
  if (show) paintPanelIfSized();
  for (const rt::Ref<BkUIButton>& button : list) {
    if (!button) continue;
    button->set_visible(show);
    button->set_active(show);
  }
  dropPanel->visible = show;
  BkUI::forceFocus(show, this);
}

void BkUIDropDownMenu::onDropdown() { showList(!dropPanel->visible); }

void BkUIDropDownMenu::onClickItem(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[index]) return;
  // Held: the callback may replace the entries.
  rt::Ref<BkUIButton> chosen = list[index];
  const std::string id = chosen->name.value_or(std::string());
  selectSomething(id, labelTextOf(*chosen));
  showList(false);
  if (callback) callback(id);
  if (broadcastToBkUI) BkUI::event(CLICK_EVENT, this, rt::Dynamic(id), params);
}

void BkUIDropDownMenu::update(double elapsed) {
  BkUIGroup::update(elapsed);
  if (isOpen() && BkG::mouse && BkG::mouse->get_justPressed() && !BkG::mouse->overlaps(this)) showList(false);
}

bool BkUIDropDownMenu::set_visible(bool value) {
  const bool panelVisible = dropPanel && dropPanel->visible;
  std::vector<bool> buttonsVisible;
  buttonsVisible.reserve(list.size());
  for (const rt::Ref<BkUIButton>& button : list) buttonsVisible.push_back(button && button->visible);
  BkUIGroup::set_visible(value);
  if (dropPanel) dropPanel->visible = panelVisible;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->set_visible(buttonsVisible[i]);
  }
  return value;
}

rt::Ref<BkUIButton> BkUIDropDownMenu::getBtnById(const std::string& name) const {
  for (const rt::Ref<BkUIButton>& button : list) {
    if (button && button->name == name) return button;
  }
  return nullptr;
}

rt::Ref<BkUIButton> BkUIDropDownMenu::getBtnByIndex(int32_t index) const {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[index] : nullptr;
}

void BkUIDropDownMenu::changeLabelById(const std::string& name, const std::string& label) {
  if (rt::Ref<BkUIButton> button = getBtnById(name)) {
    if (rt::Ref<BkUIText> text = button->getLabel()) text->set_text(label);
  }
}

void BkUIDropDownMenu::changeLabelByIndex(int32_t index, const std::string& label) {
  if (rt::Ref<BkUIButton> button = getBtnByIndex(index)) {
    if (rt::Ref<BkUIText> text = button->getLabel()) text->set_text(label);
  }
}

void BkUIDropDownMenu::destroy() {
  BkUIGroup::destroy();
  dropPanel = BkDestroyUtil::destroy(dropPanel);
  for (rt::Ref<BkUIButton>& button : list) button = BkDestroyUtil::destroy(button);
  list.clear();
  header = nullptr;
  callback = nullptr;
}

}  // namespace brindlekit
