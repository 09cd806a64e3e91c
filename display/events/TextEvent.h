#pragma once

#include <string>

#include "display/events/Event.h"

namespace display {

// Text typed on the keyboard as the platform composed it (UTF-8): letters
// with accents, characters from input methods, anything a key code and its
// single character code cannot carry.
class TextEvent : public Event {
 public:
  static constexpr std::string_view TEXT_INPUT = "textInput";

  TextEvent(std::string_view type, std::string text) : Event(type, false, false), text(std::move(text)) {}

  std::string text;
};

}  // namespace display
