#pragma once
// The toolkit's check box: a box, a check mark over it and a text label to
// its right, inside one widget group. An invisible text button over the box
// and the label takes the clicks; a click flips the state, calls the
// callback and reports the new state.
#include <functional>
#include <optional>
#include <string>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/interfaces/IBkUIClickable.h"
#include "brindlekit/addons/ui/interfaces/ICursorPointable.h"
#include "brindlekit/addons/ui/interfaces/IHasParams.h"
#include "brindlekit/addons/ui/interfaces/ILabeled.h"
#include "brindlekit/graphics/BkGraphicAsset.h"

namespace brindlekit {

class BkTimer;
class BkUIButton;

class BkUICheckBox : public BkUIGroup,
                     public ILabeled,
                     public IBkUIClickable,
                     public IHasParams,
                     public ICursorPointable {
 public:
  using Callback = std::function<void()>;
  static inline const std::string CLICK_EVENT = "click_check_box";

  // A box or check given as a sprite becomes the member itself; anything
  // else is loaded into a new sprite (null: the toolkit's own pictures).
  BkUICheckBox(double x = 0, double y = 0, rt::Dynamic box = nullptr, rt::Dynamic check = nullptr,
               std::optional<std::string> label = std::nullopt, double labelWidth = 100,
               BkUIParams params = nullptr, Callback callback = nullptr);
  void construct() override;
  void destroy() override;
  void update(double elapsed) override;
  bool set_visible(bool value) override;
  uint32_t set_color(uint32_t value) override;

  bool set_checked(bool value);
  void _clickCheck();
  rt::Ref<BkUIText> getLabel() override;
  rt::Ref<BkUIText> setLabel(const rt::Ref<BkUIText>& label) override;
  std::string get_text() const;
  std::string set_text(const std::string& value);
  double set_textX(double value);
  double set_textY(double value);
  BkUIParams set_params(const BkUIParams& value) override;
  bool set_skipButtonUpdate(bool value) override;
  void anchorLabelX();
  void anchorLabelY();
  void anchorTime(BkTimer* timer);

  rt::Ref<BkSprite> box;
  rt::Ref<BkSprite> mark;
  rt::Ref<BkUIButton> button;
  double max_width = -1;
  bool checked = false;
  BkUIParams params;
  bool textIsClickable = true;
  bool checkbox_dirty = false;
  double textX = 0;
  double textY = 0;
  double box_space = 2;
  bool skipButtonUpdate = false;
  Callback callback;

 private:
  static rt::Ref<BkSprite> spriteOf(const rt::Dynamic& asset, const std::string& fallback, bool animated);

  rt::Dynamic boxArg_;
  rt::Dynamic checkArg_;
  std::optional<std::string> labelArg_;
  double labelWidth_;
  double x_;
  double y_;
};

}  // namespace brindlekit
