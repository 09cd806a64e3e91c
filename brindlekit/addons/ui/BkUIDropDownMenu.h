#pragma once
// The toolkit's drop-down list: a header showing the selected entry and a
// list of entries that opens below or above it (by the room left on the
// screen, or as set) on a click. Choosing an entry updates the header,
// closes the list, calls the callback with the entry's id and reports
// "click_dropdown". While the list is open the menu holds its layout's
// focus, so the layout's other clickable widgets ignore the pointer.
#include <functional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIButton.h"
#include "brindlekit/addons/ui/BkUIDropDownHeader.h"
#include "brindlekit/addons/ui/BkUIDropDownMenuDropDirection.h"
#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/StrNameLabel.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"

namespace brindlekit {

class BkUIDropDownMenu : public BkUIGroup, public IBkUIClickable, public IHasParams {
 public:
  using Callback = std::function<void(const std::string& id)>;
  using Entries = std::vector<rt::Ref<StrNameLabel>>;
  using Buttons = std::vector<rt::Ref<BkUIButton>>;

  static inline const std::string CLICK_EVENT = "click_dropdown";

  BkUIDropDownMenu(double x = 0, double y = 0, Entries data = {}, Callback callback = nullptr,
                   rt::Ref<BkUIDropDownHeader> header = nullptr, rt::Ref<BkUI9SliceSprite> dropPanel = nullptr,
                   Buttons buttonList = {});
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;

  static Entries makeStrIdLabelArray(const std::vector<std::string>& labels, bool useIndexAsId = false);
  void setData(const Entries* data);
  void selectSomething(const std::string& name, const std::string& label);
  const std::optional<std::string>& get_selectedId() const { return _selectedId; }
  const std::optional<std::string>& get_selectedLabel() const { return _selectedLabel; }
  std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
  std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);
  BkUIDropDownMenuDropDirection set_dropDirection(BkUIDropDownMenuDropDirection direction);
  BkUIParams set_params(const BkUIParams& value) override;
  bool set_skipButtonUpdate(bool value) override;

  void updateButtonPositions();
  bool dropsUp() const;
  bool exceedsHeight() const;
  double getPanelHeight() const;
  void showList(bool show);
  void onDropdown();
  void onClickItem(int32_t index);
  rt::Ref<BkUIButton> makeListButton(int32_t index, const std::string& label, const std::string& name);
  rt::Ref<BkUIButton> getBtnById(const std::string& name) const;
  rt::Ref<BkUIButton> getBtnByIndex(int32_t index) const;
  void changeLabelById(const std::string& name, const std::string& label);
  void changeLabelByIndex(int32_t index, const std::string& label);
  bool isOpen() const { return dropPanel && dropPanel->visible; }

  bool skipButtonUpdate = false;
  std::optional<std::string> _selectedId;
  std::optional<std::string> _selectedLabel;
  rt::Ref<BkUIDropDownHeader> header;
  Buttons list;
  rt::Ref<BkUI9SliceSprite> dropPanel;
  BkUIParams params;
  BkUIDropDownMenuDropDirection dropDirection = BkUIDropDownMenuDropDirection::Automatic;
  Callback callback;

 private:
  static std::string labelTextOf(const BkUIButton& button);
  void resizePanel();
  void paintPanelIfSized();
  bool panelPainted_ = false;
  void removeSurplusButtons(size_t keep);

  Entries data_;
  Buttons buttonList_;
};

}  // namespace brindlekit
