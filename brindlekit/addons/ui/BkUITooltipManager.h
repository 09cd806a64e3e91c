#pragma once
// A screen's hover tooltips. Every registered thing is paired with a button
// whose mouse-over state the manager reads (the widget itself when it is a
// toolkit button, else a clear button kept over it); after the delay the
// shared tooltip is filled, placed beside the button (flipped when it would
// leave the screen) and added to the screen, and leaving hides it again.
//
// A tooltip's data is a by-name record: title, body, anchor, style, and the
// entry's own delay (negative: none) and whether it follows a moving button.
#include <cstdint>
#include <vector>

#include "brindlekit/addons/ui/Anchor.h"
#include "brindlekit/addons/ui/BkUITooltip.h"
#include "brindlekit/addons/ui/BkUITooltipEntry.h"
#include "brindlekit/util/IBkDestroyable.h"

namespace brindlekit {

class BkState;
class BkUIState;
class BkUISubState;

class BkUITooltipManager : public rt::Object, public IBkDestroyable {
 public:
  using TooltipInfo = rt::Ref<rt::AnonObject>;

  // A fixed place for every tooltip: beside this object by this anchor.
  struct FixedPosition {
    rt::Ref<BkObject> object;
    rt::Ref<Anchor> anchor;
  };

  BkUITooltipManager(BkUIState* state = nullptr, BkUISubState* subState = nullptr);
  void init();
  void add(BkObject* thing, TooltipInfo data);
  void remove(BkObject* thing);
  void clear();
  void update(double elapsed);
  void show(int32_t index);
  void hide(int32_t index);
  void hideCurrent();
  bool isVisible() const { return current >= 0; }
  bool enableTooltipFor(BkObject* thing, bool enabled);
  void stickyTooltipFor(BkObject* thing, bool sticky = true);
  void showTooltipFor(BkObject* thing, bool show = true);
  bool doesCurrentTooltipBelongTo(BkObject* thing, bool recursive = true) const;
  bool checkAutoFlip(BkUITooltip& widget, rt::Ref<Anchor> anchor);
  int32_t findBtn(BkObject* button) const;
  int32_t findObj(BkObject* object) const;
  int32_t findThing(BkObject* thing) const;
  const std::optional<FixedPosition>& set_fixedPosition(std::optional<FixedPosition> value);
  bool set_showTooltipArrow(bool value);
  BkCameraListRef set_cameras(BkCameraListRef value);
  void destroy() override;

  bool autoFlipAnchor = true;
  rt::Ref<Anchor> defaultAnchor;
  std::optional<FixedPosition> fixedPosition;
  TooltipStyle defaultStyle;
  bool showOnClick = false;
  double delay = 0.1;
  bool showTooltipArrow = false;
  BkCameraListRef cameras;
  bool _init = false;
  std::vector<rt::Ref<BkUITooltipEntry>> list;
  rt::Ref<BkUITooltip> tooltip;
  int32_t current = -1;
  rt::Ref<BkPoint> lastPosition;
  BkUIState* state = nullptr;
  BkUISubState* subState = nullptr;

 private:
  BkState* owner() const;
  // The data's style completed from the default style.
  TooltipStyle completedStyle(const TooltipInfo& data) const;
  static void align(BkSprite& button, BkObject& thing);
  void showWidget(BkUITooltipEntry& entry, bool autoSizeVertical, bool autoSizeHorizontal, bool showArrow);
};

}  // namespace brindlekit
