#pragma once
// A set of mutually exclusive choices: check boxes with round pictures, each
// with an id and a label, stacked in a paged list. A click selects one
// radio, clears the others, calls the callback and reports the chosen id.
// Radios are never removed while the group lives, only hidden, and are
// reused by later rebuilds.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"

namespace brindlekit {

class BkText;
class BkUICheckBox;
class CheckStyle;
class BkUIList;
class BkUITypedButton;

class BkUIRadioGroup : public BkUIGroup, public IHasParams, public IBkUIClickable {
 public:
  using Callback = std::function<void(const std::optional<std::string>& id)>;
  static inline const std::string CLICK_EVENT = "click_radio_group";

  BkUIRadioGroup(double x = 0, double y = 0, std::vector<std::string> ids = {}, std::vector<std::string> labels = {},
                 Callback callback = nullptr, double ySpace = 25, int32_t width = 100, int32_t height = 20,
                 int32_t labelWidth = 100, std::string moreString = "<X> more...",
                 rt::Ref<BkPoint> prevButtonOffset = nullptr, rt::Ref<BkPoint> nextButtonOffset = nullptr,
                 rt::Ref<BkUITypedButton> prevButton = nullptr, rt::Ref<BkUITypedButton> nextButton = nullptr);
  void construct() override;
  void destroy() override;
  double set_width(double value) override;
  double set_height(double value) override;

  void updateRadios(const std::vector<std::string>& ids, const std::vector<std::string>& labels);
  void loadGraphics(const rt::Dynamic& box, const rt::Dynamic& dot);
  bool updateLabel(int32_t index, const std::string& label);
  bool updateId(int32_t index, const std::string& id);
  std::vector<rt::Ref<BkUICheckBox>>& getRadios() { return _list_radios; }
  std::optional<std::string> getId(int32_t index) const;
  std::optional<std::string> getLabel(int32_t index) const;
  bool getIsVisible(int32_t index) const;
  void show(bool value);
  void setRadioActive(int32_t index, bool value);
  void updateActives();
  // The look of the first radio's label, as the style of enabled radios
  // (white check); null without radios.
  rt::Ref<CheckStyle> makeActiveStyle() const;
  // A check style copied from a label: its font, alignment, colour and
  // border, with a white check.
  static rt::Ref<CheckStyle> styleOfLabel(const BkText& label);
  const rt::Ref<CheckStyle>& set_activeStyle(rt::Ref<CheckStyle> style);
  const rt::Ref<CheckStyle>& set_inactiveStyle(rt::Ref<CheckStyle> style);
  bool get_clickable() const { return _clickable; }
  bool set_clickable(bool value);
  bool set_skipButtonUpdate(bool value) override;
  BkUIParams set_params(const BkUIParams& value) override;
  int32_t get_numRadios() const { return static_cast<int32_t>(_list_radios.size()); }
  int32_t get_selectedIndex() const { return _selected; }
  int32_t set_selectedIndex(int32_t index);
  std::optional<std::string> get_selectedId() const { return getId(_selected); }
  std::optional<std::string> set_selectedId(const std::optional<std::string>& id);
  std::optional<std::string> get_selectedLabel() const { return getLabel(_selected); }
  std::optional<std::string> set_selectedLabel(const std::optional<std::string>& label);
  // Scrolls the list; returns a pooled point of the counts hidden before (x) and after (y).
  rt::Ref<BkPoint> setLineScroll(int32_t index, std::optional<int32_t> lines = std::nullopt);
  void _onCheckBoxEvent(BkUICheckBox* checkBox);
  bool _onClick(BkUICheckBox* checkBox, bool doCallback = true);
  void _refreshRadios();

  // Applied to enabled radios; made from the first radio once a second one
  // exists, unless set before.
  rt::Ref<CheckStyle> activeStyle;
  // Applied to disabled radios when set; without it they keep their look.
  rt::Ref<CheckStyle> inactiveStyle;
  bool skipButtonUpdate = false;
  Callback callback;
  BkUIParams params;
  bool fixedSize = false;
  std::vector<bool> _list_active;
  rt::Ref<BkUIList> _list;
  rt::Dynamic _box_asset;
  rt::Dynamic _dot_asset;
  std::vector<std::string> _labels;
  std::vector<std::string> _ids;
  int32_t _label_width = 100;
  int32_t _width = 100;
  int32_t _height = 20;
  double _y_space = 25;
  int32_t _selected = 0;
  bool _clickable = true;
  std::vector<rt::Ref<BkUICheckBox>> _list_radios;

 private:
  std::optional<std::string> selectWhere(const std::vector<std::string>& values,
                                         const std::optional<std::string>& wanted);

  double x_;
  double y_;
  std::string moreString_;
  rt::Ref<BkPoint> prevButtonOffset_;
  rt::Ref<BkPoint> nextButtonOffset_;
  rt::Ref<BkUITypedButton> prevButton_;
  rt::Ref<BkUITypedButton> nextButton_;
  std::vector<std::string> initialIds_;
  std::vector<std::string> initialLabels_;
};

}  // namespace brindlekit
