/*
 * Lays out a row of tabs above a backing sprite and shows the content group whose name matches the
 * selected tab. A click, an index or a name all lead to showTabId, which toggles the tabs,
 * switches the groups and then restacks the members. Tabs and groups are tied together by name
 * alone, so a group must carry its tab's name to appear. Layout sorts the tab list by name, and
 * indices refer to that sorted order.
 */
#include "brindlekit/addons/ui/BkUITabMenu.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUIAssets.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/math/BkPoint.h"

namespace brindlekit {

BkUITabMenu::BkUITabMenu(rt::Ref<BkSprite> back, std::vector<rt::Ref<BkUITypedButton>> tabs,
                         std::vector<TabDescription> descriptions, rt::Ref<BkPoint> tabOffset, bool stretchTabs,
                         std::optional<double> tabSpacing, std::optional<std::vector<std::string>> tabStacking)
    : BkUIGroup(0, 0),
      _back(std::move(back)),
      _tabs(std::move(tabs)),
      _stretch_tabs(stretchTabs),
      _tab_spacing(tabSpacing),
      _tab_stacking(tabStacking.value_or(std::vector<std::string>{STACK_FRONT, STACK_BACK})),
      _tab_offset(std::move(tabOffset)),
      descriptions_(std::move(descriptions)) {}

void BkUITabMenu::construct() {
  BkUIGroup::construct();
  // Without a backing sprite a 200 by 200 default is made, since the layout takes its width and
  // position from it.
  if (!_back) {
    _back = rt::make<BkUI9SliceSprite>(0, 0, BkUIAssets::IMG_CHROME_FLAT, display::Rectangle(0, 0, 200, 200),
                                       std::vector<int32_t>{1, 1, 11, 11});
  }
  add(_back);
  // Ready-made tabs take precedence; descriptions are turned into buttons only when no tabs were
  // given.
  if (_tabs.empty()) {
    const BkUITypedButton::Assets graphics = {
        rt::Dynamic(BkUIAssets::IMG_TAB_BACK), rt::Dynamic(BkUIAssets::IMG_TAB_BACK), rt::Dynamic(BkUIAssets::IMG_TAB_BACK),
        rt::Dynamic(BkUIAssets::IMG_TAB),      rt::Dynamic(BkUIAssets::IMG_TAB),      rt::Dynamic(BkUIAssets::IMG_TAB)};
    const std::vector<int32_t> slice = BkUIAssets::sliceOf(BkUIAssets::SLICE9_TAB);
    // The six graphics share one slice list, repeated so that each graphic has its own entry.
    const BkUITypedButton::Slices slices(6, slice);
    for (const TabDescription& description : descriptions_) {
      auto tab = rt::make<BkUIButton>(0, 0, description.label);
      tab->up_color = tab->down_color = tab->over_color = 0xFFFFFF;
      tab->up_toggle_color = tab->down_toggle_color = tab->over_toggle_color = 0xFFFFFF;
      if (rt::Ref<BkUIText> label = tab->getLabel()) {
        label->set_color(0xFFFFFF);
        label->setBorderStyle(BkTextBorderStyle::OUTLINE, 0, 1, 1);
      }
      tab->name = description.name;
      tab->loadGraphicSlice9(&graphics, 0, 0, &slices, 0, -1, true);
      _tabs.push_back(tab);
    }
  }
  descriptions_.clear();
  for (const rt::Ref<BkUITypedButton>& tab : _tabs) {
    add(tab);
    // The callback keeps a copy of the name, so renaming a tab afterwards does not change what its
    // click selects.
    const std::string tabName = tab->name.value_or("");
    tab->onUp->callback = [this, tabName] { _onTabEvent(tabName); };
  }
  distributeTabs();
}

void BkUITabMenu::destroy() {
  BkUIGroup::destroy();
  _tab_groups.clear();
  _tabs.clear();
  _back = nullptr;
}

double BkUITabMenu::get_width() const { return _back ? _back->get_width() : 0; }

double BkUITabMenu::get_height() const {
  if (!_back) return 0;
  // The height runs from the top of the first tab to the bottom of the back. With the tab at y 10
  // and a back at y 28 that is 100 high, it is 28 + 100 - 10 = 118.
  if (rt::Ref<BkUITypedButton> first = getFirstTab()) return _back->y + _back->get_height() - first->y;
  return _back->get_height();
}

int32_t BkUITabMenu::sortTabs(const rt::Ref<BkUITypedButton>& a, const rt::Ref<BkUITypedButton>& b) {
  // Names compare as text, not as numbers, so "tab_10" comes before "tab_2".
  const std::string left = a->name.value_or("");
  const std::string right = b->name.value_or("");
  return left < right ? -1 : (left > right ? 1 : 0);
}

void BkUITabMenu::distributeTabs(double width) {
  if (!_back) return;
  // Both -1 and NaN stand for "use the back's present width".
  if (width == -1 || std::isnan(width)) width = _back->get_width();
  const size_t count = _tabs.size();
  double tabWidth = 0;
  double diff = 0;
  if (_stretch_tabs && count > 0) {
    tabWidth = width / static_cast<double>(count);
    // Positions advance by whole pixels, and diff holds the pixels lost to that rounding. For
    // width 200 and three tabs, tabWidth is 66.67, the total is 66 * 3 = 198 and diff is 2. The
    // first two tabs then advance by 67 and the last by 66, which fills 200 exactly.
    const double total = static_cast<double>(static_cast<int64_t>(tabWidth) * static_cast<int64_t>(count));
    diff = width > total ? width - total : 0;
  }
  // Sorts the member list itself, so getTab and showTabInt count in name order and not in the
  // order the tabs were supplied.
  std::stable_sort(_tabs.begin(), _tabs.end(), [](const auto& a, const auto& b) { return sortTabs(a, b) < 0; });
  double along = 0;
  double firstHeight = 0;
  for (size_t i = 0; i < count; ++i) {
    BkUITypedButton& tab = *_tabs[i];
    double tabX = x + along;
    double tabY = y;
    if (_tab_offset) {
      tabX += _tab_offset->x();
      tabY += _tab_offset->y();
    }
    tab.set_x(tabX);
    tab.set_y(tabY);
    if (_stretch_tabs) {
      double height = tab.get_height();
      // Later tabs take the first tab's height, measured after its own resize, so a stretched row
      // stays level.
      if (i > 0) {
        height = firstHeight;
        tab.resize_ratio = -1;
      }
      if (diff > 0) {
        tab.resize(tabWidth + 1, height);
        diff -= 1;
        along += std::trunc(tabWidth) + 1;
      } else {
        tab.resize(tabWidth, height);
        along += std::trunc(tabWidth);
      }
    } else {
      along += tab.get_width() + _tab_spacing.value_or(0);
    }
    if (i == 0) firstHeight = tab.get_height();
  }
  if (rt::Ref<BkUITypedButton> first = getFirstTab()) {
    // The back overlaps the bottom of the tabs by 2 pixels. The vertical tab offset is taken out
    // again so that it moves only the tabs: with y 0, offset 5 and height 20, the back lands at 5
    // + 20 - 2 - 5 = 18.
    _back->set_y(first->y + first->get_height() - 2);
    if (_tab_offset) _back->set_y(_back->y - _tab_offset->y());
  }
  calcBounds();
}

void BkUITabMenu::resize(double width, double height) {
  if (auto* resizable = dynamic_cast<IResizable*>(_back.get())) {
    // The tabs are laid out first because their final height is subtracted from the space left for
    // the back. A back that cannot be resized keeps its size, and the tabs are spread over its own
    // width.
    distributeTabs(width);
    if (rt::Ref<BkUITypedButton> first = getFirstTab()) height -= first->get_height();
    resizable->resize(width, height);
  } else {
    distributeTabs();
  }
}

rt::Ref<BkUITypedButton> BkUITabMenu::getFirstTab() const { return _tabs.empty() ? nullptr : _tabs.front(); }

rt::Ref<BkUITypedButton> BkUITabMenu::getTab(const std::optional<std::string>& name,
                                             std::optional<int32_t> index) const {
  // The name is tried first and the index serves as a fallback, even when a name was given but not
  // found. getTabGroup works the same way.
  if (name) {
    for (const rt::Ref<BkUITypedButton>& tab : _tabs) {
      if (tab->name == name) return tab;
    }
  }
  if (index && *index >= 0 && *index < get_numTabs()) return _tabs[static_cast<size_t>(*index)];
  return nullptr;
}

rt::Ref<BkUIGroup> BkUITabMenu::getTabGroup(const std::optional<std::string>& name,
                                            std::optional<int32_t> index) const {
  if (name) {
    for (const rt::Ref<BkUIGroup>& group : _tab_groups) {
      if (group->name == name) return group;
    }
  }
  if (index && *index >= 0 && *index < static_cast<int32_t>(_tab_groups.size())) {
    return _tab_groups[static_cast<size_t>(*index)];
  }
  return nullptr;
}

void BkUITabMenu::showTabId(const std::string& tabName) {
  // Clearing the selection first means that an unknown name leaves no tab selected, with index -1.
  // If several tabs share the name, all are toggled and the last one's index is kept.
  _selected_tab = -1;
  _selected_tab_id.clear();
  for (size_t i = 0; i < _tabs.size(); ++i) {
    BkUITypedButton& tab = *_tabs[i];
    tab.set_toggled(false);
    tab.forceStateHandler(BkUITypedButton::OUT_EVENT);
    if (tab.name == tabName) {
      tab.set_toggled(true);
      _selected_tab_id = tabName;
      _selected_tab = static_cast<int32_t>(i);
    }
  }
  _showOnlyGroup(tabName);
  stackTabs();
}

void BkUITabMenu::showTabInt(int32_t index) {
  if (index >= 0 && index < get_numTabs()) {
    showTabId(_tabs[static_cast<size_t>(index)]->name.value_or(""));
  } else {
    showTabId("");
  }
}

int32_t BkUITabMenu::set_selected_tab(int32_t index) {
  // The setter returns the index actually selected, which may differ from the one asked for.
  showTabInt(index);
  return _selected_tab;
}

const std::string& BkUITabMenu::set_selected_tab_id(const std::string& tabName) {
  showTabId(tabName);
  return _selected_tab_id;
}

void BkUITabMenu::_showOnlyGroup(const std::string& groupName) {
  for (const rt::Ref<BkUIGroup>& group : _tab_groups) {
    // A group without a name never matches. Hidden groups are made inactive as well as invisible.
    const bool shown = group->name && *group->name == groupName;
    group->set_active(shown);
    group->set_visible(shown);
  }
}

void BkUITabMenu::moveToEnd(const rt::Ref<BkSprite>& member) {
  if (!group) return;
  group->remove(member, true);
  group->add(member);
}

void BkUITabMenu::stackTabs() {
  if (!_back || !group) return;
  // The resulting member order is unselected tabs, back, selected tab, then content groups.
  // Selected tabs have to be taken out before the back moves, so that adding them again puts them
  // after it.
  for (const rt::Ref<BkUITypedButton>& tab : _tabs) {
    if (tab->toggled) group->remove(tab, true);
  }
  moveToEnd(_back);
  for (const rt::Ref<BkUITypedButton>& tab : _tabs) {
    if (tab->toggled) group->add(tab);
  }
  for (const rt::Ref<BkUIGroup>& tabGroup : _tab_groups) moveToEnd(tabGroup);
}

void BkUITabMenu::addGroup(const rt::Ref<BkUIGroup>& tabGroup) {
  if (!tabGroup || tabGroup.get() == this) return;
  if (!hasThis(rt::Dynamic(rt::Ref<BkSprite>(tabGroup)))) {
    // The position is written relative to the menu: with the menu at y 100 and the back at 118,
    // the group gets 18.
    tabGroup->set_y(_back->y - y);
    add(tabGroup);
    _tab_groups.push_back(tabGroup);
  }
  // Hides every group before deciding what to show. The first group added selects the first tab;
  // later ones reapply the current selection, so a new group appears at once if its name matches.
  _showOnlyGroup("");
  if (_tab_groups.size() == 1) showTabInt(0);
  if (_selected_tab != -1) showTabInt(_selected_tab);
}

void BkUITabMenu::_onTabEvent(const std::string& tabName) {
  // The selection changes before the event goes out, so listeners already see the new tab.
  showTabId(tabName);
  rt::Ref<BkUITypedButton> tab = getTab(tabName);
  const BkUIParams params = tab ? tab->params : nullptr;
  if (broadcastToBkUI) BkUI::event(CLICK_EVENT, this, rt::Dynamic(tabName), params);
}

bool BkUITabMenu::set_skipButtonUpdate(bool value) {
  skipButtonUpdate = value;
  for (const rt::Ref<BkUITypedButton>& tab : _tabs) tab->set_skipButtonUpdate(value);
  // Reaches only the direct members of groups already added; deeper members and groups added later
  // do not get the value from here.
  for (const rt::Ref<BkUIGroup>& tabGroup : _tab_groups) {
    if (const auto* slots = tabGroup->memberSlots()) {
      for (const rt::Ref<BkBasic>& member : *slots) {
        if (auto* clickable = dynamic_cast<IBkUIClickable*>(member.get())) clickable->set_skipButtonUpdate(value);
      }
    }
  }
  return value;
}

void BkUITabMenu::replaceBack(const rt::Ref<BkSprite>& back) {
  if (!group || !back || !_back) return;
  const auto* slots = memberSlots();
  // The new back takes over the old one's slot, which preserves the stacking order. If the old
  // back is not a member, nothing changes.
  auto found = std::find(slots->begin(), slots->end(), rt::Ref<BkBasic>(_back));
  if (found == slots->end()) return;
  if (auto* resizable = dynamic_cast<IResizable*>(back.get())) resizable->resize(_back->get_width(), _back->get_height());
  (*group->members)[static_cast<size_t>(found - slots->begin())] = back;
  back->set_x(_back->x);
  back->set_y(_back->y);
  // The old back goes only after its size and position have been copied.
  _back->destroy();
  _back = back;
}

}  // namespace brindlekit
