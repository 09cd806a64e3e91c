#pragma once
// A label style for a check box or radio button, with a tint for the whole
// box.
#include "brindlekit/addons/ui/ButtonLabelStyle.h"

namespace brindlekit {

class BkUICheckBox;

class CheckStyle : public ButtonLabelStyle {
 public:
  explicit CheckStyle(std::optional<uint32_t> checkColor = std::nullopt, rt::Ref<FontDef> font = nullptr,
                      std::optional<std::string> align = std::nullopt, std::optional<uint32_t> color = std::nullopt,
                      rt::Ref<BorderDef> border = nullptr)
      : ButtonLabelStyle(std::move(font), std::move(align), color, std::move(border)), checkColor(checkColor) {}

  void applyToCheck(BkUICheckBox& check) const;

  std::optional<uint32_t> checkColor;
};

}  // namespace brindlekit
