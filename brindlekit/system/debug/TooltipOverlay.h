#pragma once
// One tooltip box of the debugger: shown beside the pointer while the
// pointer is over its owner, hidden when it leaves, always kept on the stage.
#include <cstdint>
#include <optional>
#include <string>

#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/events/EventDispatcher.h"
#include "display/events/MouseEvent.h"
#include "display/geom/Point.h"
#include "display/text/TextField.h"

namespace brindlekit {

class TooltipOverlay : public display::Sprite {
 public:
  static uint32_t BG_COLOR;
  static double TEXT_ALPHA;
  static int32_t MARGIN_X;
  static int32_t MARGIN_Y;

  TooltipOverlay(display::Sprite* owner, const std::string& text, double maxWidth = 0, double maxHeight = 0);

  int32_t _width = 0;
  int32_t _height = 0;
  rt::Ref<display::Bitmap> _background;
  rt::Ref<display::Bitmap> _shadow;
  rt::Ref<display::TextField> textField;
  rt::Ref<display::Sprite> owner;
  std::optional<display::Point> maxSize;

  void setText(const std::string& text);
  void resize(double width, double height);
  void updateSize();
  void reposition(double x, double y);
  void setVisible(bool value);
  void toggleVisible() { setVisible(!visible()); }
  void putOnTop();
  void update() {}
  void ensureOnScreen();
  void handleMouseEvents(const display::MouseEvent& event);
  void destroy();

 private:
  display::ListenerId overListener_ = 0;
  display::ListenerId outListener_ = 0;
};

}  // namespace brindlekit
