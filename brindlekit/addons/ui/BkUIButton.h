#pragma once
// The toolkit's text button: a toolkit button whose label is a UI text that
// spans the button's width, with an icon that can be stamped onto every
// state frame of its graphic and taken off again.
#include <cstdint>
#include <optional>
#include <string>

#include "brindlekit/addons/ui/BkUIText.h"
#include "brindlekit/addons/ui/BkUITypedButton.h"
#include "brindlekit/addons/ui/ButtonLabelStyle.h"
#include "brindlekit/addons/ui/interfaces/ILabeled.h"

namespace brindlekit {

class BkUIButton : public BkUITypedButton, public ILabeled {
 public:
  BkUIButton(double x = 0, double y = 0, std::optional<std::string> label = std::nullopt,
             BkButtonEvent::Callback onClick = nullptr, bool loadDefaultGraphics = true, bool loadBlank = false,
             uint32_t color = 0xFFFFFFFF);
  void construct() override;
  void destroy() override;
  rt::Ref<BkSprite> clone() override;
  void resetHelpers() override;
  void loadDefaultGraphic() override {}
  // The typed button's handlers, then the label style of the state entered.
  void onUpHandler() override;
  void onDownHandler() override;
  void onOverHandler() override;
  void onOutHandler() override;
  // The typed button's part, then (from another text button) the six label
  // styles, shared, and the look of its label.
  void copyStyle(BkUITypedButton& other) override;

  rt::Ref<BkUIText> getLabel() override;
  rt::Ref<BkUIText> setLabel(const rt::Ref<BkUIText>& text) override;
  BkText* setLabelFormat(std::optional<std::string> font = std::nullopt, int32_t size = 8,
                         uint32_t color = 0xFFFFFFFF, std::optional<std::string> alignment = std::nullopt,
                         std::optional<BkTextBorderStyle> borderStyle = std::nullopt, uint32_t borderColor = 0,
                         bool embeddedFont = true);
  void addIcon(BkSprite& icon, int32_t x = 0, int32_t y = 0, bool center = true);
  void removeIcon();
  void changeIcon(BkSprite& icon);

  rt::Ref<display::BitmapData> _noIconGraphicsBkup;
  // The label's colour and border on entering each state (null: left as it
  // is); the toggle ones while `toggled`.
  rt::Ref<ButtonLabelStyle> up_style;
  rt::Ref<ButtonLabelStyle> over_style;
  rt::Ref<ButtonLabelStyle> down_style;
  rt::Ref<ButtonLabelStyle> up_toggle_style;
  rt::Ref<ButtonLabelStyle> over_toggle_style;
  rt::Ref<ButtonLabelStyle> down_toggle_style;

 private:
  std::optional<std::string> initialLabel_;
  bool loadDefaultGraphics_;
  bool loadBlank_;
  uint32_t initialColor_;

  void applyStateStyle(const rt::Ref<ButtonLabelStyle>& untoggled, const rt::Ref<ButtonLabelStyle>& whenToggled);
};

}  // namespace brindlekit
