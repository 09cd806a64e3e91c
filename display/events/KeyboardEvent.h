#pragma once

#include <cstdint>
#include <limits>

#include "display/events/Event.h"

namespace display {

// A key press or release. Key codes are the layer's key numbers (letters are their
// upper-case character codes, digits their character codes).
class KeyboardEvent : public Event {
 public:
  static constexpr std::string_view KEY_DOWN = "keyDown";
  static constexpr std::string_view KEY_UP = "keyUp";

  KeyboardEvent(std::string_view type, uint32_t charCode, uint32_t keyCode, uint32_t keyLocation = 0,
                bool ctrlKey = false, bool altKey = false, bool shiftKey = false)
      : Event(type, true, true), charCode(charCode), keyCode(keyCode), keyLocation(keyLocation),
        ctrlKey(ctrlKey), altKey(altKey), shiftKey(shiftKey) {}

  uint32_t charCode;
  uint32_t keyCode;
  uint32_t keyLocation;
  bool ctrlKey;
  bool altKey;
  bool shiftKey;
  // When the key went down or up, on the application's clock
  // (`host::Application::timeMs`); NaN for events made without one.
  double timeMs = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace display
