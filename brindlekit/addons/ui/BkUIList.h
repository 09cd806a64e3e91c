#pragma once
// A paged list of widgets: it stacks them vertically or horizontally within
// its own width and height, shows as many as fit from the scroll index on,
// and offers previous and next buttons labelled with how many more there are.
#include <cstdint>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUIGroup.h"

namespace brindlekit {

class BkUITypedButton;

class BkUIList : public BkUIGroup {
 public:
  static constexpr int32_t STACK_HORIZONTAL = 0;
  static constexpr int32_t STACK_VERTICAL = 1;

  BkUIList(double x = 0, double y = 0, std::vector<rt::Ref<BkSprite>> widgets = {}, double width = 0,
           double height = 0, std::string moreString = "<X> more...", int32_t stacking = STACK_VERTICAL,
           double spacing = 0, rt::Ref<BkPoint> prevButtonOffset = nullptr, rt::Ref<BkPoint> nextButtonOffset = nullptr,
           rt::Ref<BkUITypedButton> prevButton = nullptr, rt::Ref<BkUITypedButton> nextButton = nullptr);
  void construct() override;
  void destroy() override;
  bool set_visible(bool value) override;
  double set_width(double value) override;
  double set_height(double value) override;
  double get_width() const override { return width_; }
  double get_height() const override { return height_; }
  rt::Ref<BkSprite> add(const rt::Ref<BkSprite>& sprite) override;

  void setSize(double width, double height);
  rt::Ref<BkSprite> safeAdd(const rt::Ref<BkSprite>& sprite);
  std::string getMoreString(int32_t count) const;
  void onClick(int32_t step);
  void refreshList();
  int32_t set_scrollIndex(int32_t value);
  int32_t set_stacking(int32_t value);
  double set_spacing(double value);
  const std::string& set_moreString(const std::string& value);

  int32_t scrollIndex = 0;
  int32_t stacking = STACK_VERTICAL;
  double spacing = 0;
  rt::Ref<BkPoint> prevButtonOffset;
  rt::Ref<BkPoint> nextButtonOffset;
  rt::Ref<BkUITypedButton> prevButton;
  rt::Ref<BkUITypedButton> nextButton;
  std::string moreString;
  int32_t amountPrevious = 0;
  int32_t amountNext = 0;
  bool _skipRefresh = true;

 private:
  rt::Ref<BkUITypedButton> makePageButton(int32_t step);
  void setMoreLabel(BkUITypedButton* button, int32_t count);

  double width_ = 0;
  double height_ = 0;
  std::vector<rt::Ref<BkSprite>> initialWidgets_;
  double initialWidth_;
  double initialHeight_;
};

}  // namespace brindlekit
