#pragma once
// Sent when the stage enters or leaves full-screen mode.
#include "display/events/Event.h"

namespace display {

class FullScreenEvent : public Event {
 public:
  static constexpr std::string_view FULL_SCREEN = "fullScreen";

  FullScreenEvent(std::string_view type, bool bubbles = false, bool cancelable = false, bool fullScreen = false,
                  bool interactive = false)
      : Event(type, bubbles, cancelable), fullScreen(fullScreen), interactive(interactive) {}

  bool fullScreen;
  bool interactive;
};

}  // namespace display
