#pragma once
// A tabbed panel: a back panel with a row of toggle buttons (the tabs) along
// its top and one content group per tab. Choosing a tab draws it over the
// back panel (the others under it), shows only the group named like the tab
// and reports the choice. Tabs are laid out in name order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IEventGetter.h"
#include "brindlekit/addons/ui/interfaces/IResizable.h"

namespace brindlekit {

class BkUITypedButton;

class BkUITabMenu : public BkUIGroup, public IResizable, public IBkUIClickable, public IEventGetter {
 public:
  // A default tab: its id (the button's name) and its label text.
  struct TabDescription {
    std::string name;
    std::string label;
  };
  static inline const std::string CLICK_EVENT = "tab_menu_click";
  static inline const std::string STACK_FRONT = "front";
  static inline const std::string STACK_BACK = "back";

  explicit BkUITabMenu(rt::Ref<BkSprite> back = nullptr, std::vector<rt::Ref<BkUITypedButton>> tabs = {},
                       std::vector<TabDescription> descriptions = {}, rt::Ref<BkPoint> tabOffset = nullptr,
                       bool stretchTabs = false, std::optional<double> tabSpacing = std::nullopt,
                       std::optional<std::vector<std::string>> tabStacking = std::nullopt);
  void construct() override;
  void destroy() override;
  double get_width() const override;
  double get_height() const override;

  void getEvent(const std::string&, const rt::Dynamic&, const rt::Dynamic&, const BkUIParams& = nullptr) override {}
  rt::Dynamic getRequest(const std::string&, const rt::Dynamic&, const rt::Dynamic&,
                         const BkUIParams& = nullptr) override {
    return rt::Dynamic();
  }
  bool set_skipButtonUpdate(bool value) override;
  void resize(double width, double height) override;
  int32_t get_numTabs() const { return static_cast<int32_t>(_tabs.size()); }
  int32_t get_selected_tab() const { return _selected_tab; }
  int32_t set_selected_tab(int32_t index);
  const std::string& get_selected_tab_id() const { return _selected_tab_id; }
  const std::string& set_selected_tab_id(const std::string& name);
  rt::Ref<BkUITypedButton> getTab(const std::optional<std::string>& name = std::nullopt,
                                  std::optional<int32_t> index = std::nullopt) const;
  rt::Ref<BkUIGroup> getTabGroup(const std::optional<std::string>& name = std::nullopt,
                                 std::optional<int32_t> index = std::nullopt) const;
  rt::Ref<BkUITypedButton> getFirstTab() const;
  const rt::Ref<BkSprite>& getBack() const { return _back; }
  void replaceBack(const rt::Ref<BkSprite>& back);
  void addGroup(const rt::Ref<BkUIGroup>& group);
  void _onTabEvent(const std::string& name);
  void stackTabs();
  void showTabId(const std::string& name);
  void showTabInt(int32_t index);
  static int32_t sortTabs(const rt::Ref<BkUITypedButton>& a, const rt::Ref<BkUITypedButton>& b);
  void _showOnlyGroup(const std::string& name);
  void distributeTabs(double width = -1);

  bool skipButtonUpdate = false;
  rt::Ref<BkSprite> _back;
  std::vector<rt::Ref<BkUITypedButton>> _tabs;
  std::vector<rt::Ref<BkUIGroup>> _tab_groups;
  bool _stretch_tabs = false;
  std::optional<double> _tab_spacing;
  std::vector<std::string> _tab_stacking;
  rt::Ref<BkPoint> _tab_offset;
  std::string _selected_tab_id;
  int32_t _selected_tab = -1;

 private:
  void moveToEnd(const rt::Ref<BkSprite>& member);
  std::vector<TabDescription> descriptions_;
};

}  // namespace brindlekit
