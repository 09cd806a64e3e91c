#pragma once
// The text button: a typed button whose label is a text in a dark grey font of
// size 8, centred over the default 80-pixel-wide graphic.
#include <optional>
#include <string>

#include "brindlekit/text/BkText.h"
#include "brindlekit/ui/BkTypedButton.h"

namespace brindlekit {

class BkButton : public BkTypedButton {
 public:
  static constexpr int32_t NORMAL = BkTypedButton::NORMAL;
  static constexpr int32_t HIGHLIGHT = BkTypedButton::HIGHLIGHT;
  static constexpr int32_t PRESSED = BkTypedButton::PRESSED;
  // The status values as statics that can be read by name.
  static inline int32_t NORMAL_VALUE = NORMAL;
  static inline int32_t HIGHLIGHT_VALUE = HIGHLIGHT;
  static inline int32_t PRESSED_VALUE = PRESSED;

  BkButton(double x = 0, double y = 0, std::optional<std::string> text = std::nullopt,
           BkButtonEvent::Callback onClick = nullptr);
  static void registerClass();
  void construct() override;
  void resetHelpers() override;

  // Creates the text label; nothing for a null text.
  void initLabel(const std::optional<std::string>& text);
  std::optional<std::string> get_text() const;
  std::optional<std::string> set_text(const std::optional<std::string>& text);
  BkText* textLabel() const { return dynamic_cast<BkText*>(label.get()); }

 private:
  std::optional<std::string> initialText_;
};

}  // namespace brindlekit
