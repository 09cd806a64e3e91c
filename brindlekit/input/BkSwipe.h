#pragma once
// A finished press of a mouse button or a touch: where and when it began and
// ended. Lives in BkG.swipes until the end of the step that made it.
#include <cstdint>
#include <string>

#include "brindlekit/math/BkPoint.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkSwipe : public rt::Object {
 public:
  // The end time is BkG.game's ticks now (0 without a game).
  BkSwipe(int32_t id, rt::Ref<BkPoint> startPosition, rt::Ref<BkPoint> endPosition, int32_t startTimeInTicks);

  // The button ID (-1 left, -2 middle, -3 right) or the touch point ID.
  int32_t ID;
  // The button's or touch's own press point, not a copy.
  rt::Ref<BkPoint> startPosition;
  rt::Ref<BkPoint> endPosition;
  int32_t _startTimeInTicks;
  int32_t _endTimeInTicks;

  double get_distance() const;
  // Degrees from start to end: 0 up, 90 right, 180 down, -90 left.
  double get_angle() const;
  // Seconds.
  double get_duration() const;
  std::string toString() const;
};

}  // namespace brindlekit
