#pragma once
// The toolkit button whose label is a sprite (an icon) or a sprite group
// (an icon made of several sprites, centred around their common middle).
#include "brindlekit/addons/ui/BkUITypedButton.h"

namespace brindlekit {

class BkUISpriteButton : public BkUITypedButton {
 public:
  BkUISpriteButton(double x = 0, double y = 0, rt::Ref<BkSprite> label = nullptr,
                   BkButtonEvent::Callback onClick = nullptr);
  void construct() override;
  void resize(double width, double height) override;
  void autoCenterLabel() override;

 private:
  rt::Ref<BkSprite> initialLabel_;
};

}  // namespace brindlekit
