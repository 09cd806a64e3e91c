#pragma once

#include "display/events/Event.h"

namespace display {

// Keyboard focus moving between objects, or the window gaining or losing it.
class FocusEvent : public Event {
 public:
  static constexpr std::string_view FOCUS_IN = "focusIn";
  static constexpr std::string_view FOCUS_OUT = "focusOut";

  explicit FocusEvent(std::string_view type) : Event(type, true, false) {}
};

}  // namespace display
