#pragma once
// The icon button of the engine's own overlays: one bitmap that fades while
// the pointer is over it and calls its handler when a press on it is
// released on it. In toggle mode its opacity shows whether it is toggled.
#include <functional>

#include "brindlekit/util/IBkDestroyable.h"
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/events/EventDispatcher.h"

namespace brindlekit {

class BkSystemButton : public display::Sprite, public IBkDestroyable {
 public:
  static constexpr double HOVER_ALPHA_STEP = 0.2;
  static constexpr double TOGGLED_ALPHA = 0.3;

  explicit BkSystemButton(rt::Ref<display::BitmapData> icon = nullptr, std::function<void()> upHandler = nullptr,
                          bool toggleMode = false);

  std::function<void()> upHandler;
  bool enabled = true;
  bool toggleMode = false;
  bool toggled = false;
  rt::Ref<display::Bitmap> _icon;
  bool _mouseDown = false;

  void changeIcon(const rt::Ref<display::BitmapData>& icon);
  bool set_toggled(bool value);
  void destroy() override;

  void onMouseDown();
  void onMouseUp();
  void onMouseOver();
  void onMouseOut();

 private:
  display::ListenerId listeners_[4] = {};
};

}  // namespace brindlekit
