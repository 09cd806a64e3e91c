/*
 * Carries a stage position, button state and wheel amount to listeners, which the dispatcher picks
 * by comparing the type string.
 */
#pragma once

#include "display/events/Event.h"

namespace display {

// A mouse button, movement or wheel event; positions in stage pixels.
class MouseEvent : public Event {
 public:
  static constexpr std::string_view CLICK = "click";
  static constexpr std::string_view MOUSE_DOWN = "mouseDown";
  static constexpr std::string_view MOUSE_MOVE = "mouseMove";
  static constexpr std::string_view MOUSE_UP = "mouseUp";
  static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
  static constexpr std::string_view MIDDLE_MOUSE_DOWN = "middleMouseDown";
  static constexpr std::string_view MIDDLE_MOUSE_UP = "middleMouseUp";
  static constexpr std::string_view RIGHT_MOUSE_DOWN = "rightMouseDown";
  static constexpr std::string_view RIGHT_MOUSE_UP = "rightMouseUp";

  // Mouse events bubble but are not cancelable, so preventDefault leaves them unchanged and
  // dispatchEvent returns true for them.
  MouseEvent(std::string_view type, double stageX, double stageY, bool buttonDown = false, int delta = 0)
      : Event(type, true, false), stageX(stageX), stageY(stageY), localX(stageX), localY(stageY),
        buttonDown(buttonDown), delta(delta) {}

  double stageX;
  double stageY;
  // Starts equal to stageX; a later write to either field does not update the other, and localY
  // follows stageY the same way.
  double localX;
  double localY;
  bool buttonDown;
  int delta;
};

}  // namespace display
