#pragma once
// Which object of the display list a mouse event is for. Mouse events go to
// the topmost visible object under the pointer (a bitmap, a text field, or a
// sprite's drawing) and bubble up to the stage, so listeners on a control
// hear only presses on that control while listeners on the stage still hear
// every one. When the object under the pointer changes, the old one gets
// "mouseOut" and the new one "mouseOver".
#include <optional>
#include <string_view>

#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace display {

class DisplayObject;
class Stage;

class PointerTarget {
 public:
  static constexpr std::string_view MOUSE_OVER = "mouseOver";
  static constexpr std::string_view MOUSE_OUT = "mouseOut";

  // The topmost object under the stage point that takes mouse input; the
  // stage when there is none.
  static DisplayObject* hit(Stage& stage, double stageX, double stageY);
  // What the object itself draws, in its own coordinates; nothing for an
  // object that draws nothing.
  static std::optional<Rectangle> contentBounds(const DisplayObject& object);
  // The object and everything inside it, in its parent's coordinates (its
  // own coordinates when it has no parent).
  static std::optional<Rectangle> boundsInParent(const DisplayObject& object);

  // Sends "mouseOut" and "mouseOver" when the object under the pointer is no
  // longer the one seen last.
  void track(Stage& stage, DisplayObject* under, double stageX, double stageY);
  // Forgets the object under the pointer (the pointer left the window).
  void leave(Stage& stage);

 private:
  rt::Ref<DisplayObject> over_;
};

}  // namespace display
