/*
 * Records one finished press and works out its distance, angle and duration when asked. Only the
 * two points and the two tick counts are stored, so each getter computes afresh from what the
 * points hold at that moment. The start point is shared with the button or touch, and a later
 * write to it shows in the results.
 */
#include "brindlekit/input/BkSwipe.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/util/BkDebugText.h"

namespace brindlekit {

// The end time is read here, so the swipe has to be made at the moment of release.
BkSwipe::BkSwipe(int32_t id, rt::Ref<BkPoint> startPosition, rt::Ref<BkPoint> endPosition, int32_t startTimeInTicks)
    : ID(id),
      startPosition(std::move(startPosition)),
      endPosition(std::move(endPosition)),
      _startTimeInTicks(startTimeInTicks),
      _endTimeInTicks(BkG::game ? BkG::game->ticks : 0) {}

// From (10, 20) to (13, 24) the differences are -3 and -4, which gives 5.
double BkSwipe::get_distance() const {
  if (!startPosition || !endPosition) return 0;
  const double dx = startPosition->x() - endPosition->x();
  const double dy = startPosition->y() - endPosition->y();
  return std::sqrt(dx * dx + dy * dy);
}

// The 0 for a missing point reads the same as a swipe straight up.
double BkSwipe::get_angle() const {
  if (!startPosition || !endPosition) return 0;
  return startPosition->angleBetween(endPosition);
}

// Ticks 2000 to 3500 give 1.5.
double BkSwipe::get_duration() const { return subtractInt32(_endTimeInTicks, _startTimeInTicks) / 1000.0; }

std::string BkSwipe::toString() const {
  auto pointText = [](const rt::Ref<BkPoint>& point) { return point ? point->toString() : std::string("null"); };
  return BkDebugText()
      .add("ID", ID)
      .add("start", pointText(startPosition))
      .add("end", pointText(endPosition))
      .add("distance", get_distance())
      .add("angle", get_angle())
      .add("duration", get_duration())
      .text();
}

}  // namespace brindlekit
