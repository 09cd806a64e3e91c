#pragma once
// The closed face of a drop-down menu: a box showing the selected entry's
// text with an arrow button at its right end whose hit area spans the whole
// header, so a click anywhere on it opens or closes the list.
#include <cstdint>

#include "brindlekit/addons/ui/BkUIGroup.h"
#include "brindlekit/addons/ui/BkUISpriteButton.h"
#include "brindlekit/addons/ui/BkUIText.h"

namespace brindlekit {

class BkUIDropDownHeader : public BkUIGroup {
 public:
  explicit BkUIDropDownHeader(int32_t width = 120, rt::Ref<BkSprite> background = nullptr,
                              rt::Ref<BkUIText> text = nullptr, rt::Ref<BkUISpriteButton> button = nullptr);
  void construct() override;
  void destroy() override;

  rt::Ref<BkSprite> background;
  rt::Ref<BkUIText> text;
  rt::Ref<BkUISpriteButton> button;

 private:
  void makeButton();
  void placeButton();
  int32_t width_;
};

}  // namespace brindlekit
