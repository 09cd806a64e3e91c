#pragma once

#include <cstdint>

#include "display/events/Event.h"

namespace display {

// A touch point beginning, moving or ending; positions in stage pixels.
class TouchEvent : public Event {
 public:
  static constexpr std::string_view TOUCH_BEGIN = "touchBegin";
  static constexpr std::string_view TOUCH_MOVE = "touchMove";
  static constexpr std::string_view TOUCH_END = "touchEnd";

  TouchEvent(std::string_view type, int32_t touchPointID, double stageX, double stageY)
      : Event(type, true, false), touchPointID(touchPointID), stageX(stageX), stageY(stageY) {}

  int32_t touchPointID;
  double stageX;
  double stageY;
};

}  // namespace display
