#pragma once
// A typed button whose label is any sprite; createTextLabel renders a text
// once into that sprite, giving a label that is a picture, not a live text.
#include <optional>
#include <string>

#include "brindlekit/ui/BkTypedButton.h"

namespace brindlekit {

class BkSpriteButton : public BkTypedButton {
 public:
  BkSpriteButton(double x = 0, double y = 0, rt::Ref<BkSprite> label = nullptr,
                 BkButtonEvent::Callback onClick = nullptr);
  static void registerClass();
  void construct() override;

  BkSpriteButton& createTextLabel(const std::optional<std::string>& text,
                                  const std::optional<std::string>& font = std::nullopt, int32_t size = 8,
                                  uint32_t color = 0x333333, const std::optional<std::string>& align = "center");

 private:
  rt::Ref<BkSprite> initialLabel_;
};

}  // namespace brindlekit
