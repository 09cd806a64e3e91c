#pragma once

#include <cstdint>

#include "display/events/Event.h"

namespace display {

// Loading progress: how much of the expected amount has arrived.
class ProgressEvent : public Event {
 public:
  static constexpr std::string_view PROGRESS = "progress";

  ProgressEvent(std::string_view type, double bytesLoaded, double bytesTotal, bool bubbles = false,
                bool cancelable = false)
      : Event(type, bubbles, cancelable), bytesLoaded(bytesLoaded), bytesTotal(bytesTotal) {}

  double bytesLoaded;
  double bytesTotal;
};

}  // namespace display
