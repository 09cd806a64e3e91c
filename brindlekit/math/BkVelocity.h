#pragma once
// The per-step motion rule of every engine object and the operations that aim
// an object's velocity or acceleration at a target. Sources and targets are
// objects with a position, an origin and the motion points velocity,
// acceleration and maxVelocity (BkSprite).
#include <cmath>
#include <cstdint>

#include "brindlekit/math/BkAngle.h"
#include "brindlekit/math/BkMath.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/Int32.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkVelocity : public rt::Object {
 public:
  BkVelocity() = delete;

  // One axis, one step: acceleration if any (drag then ignored), else drag
  // towards rest without passing zero; then limited to +-max (0: no limit).
  // Inline: every moving object runs it three times a step.
  static double computeVelocity(double velocity, double acceleration, double drag, double max,
                                double elapsed) {
    // NaN counts as "not zero" in these tests, as written.
    if (acceleration != 0) {
      velocity += acceleration * elapsed;
    } else if (drag != 0) {
      double d = drag * elapsed;
      if (velocity - d > 0) {
        velocity -= d;
      } else if (velocity + d < 0) {
        velocity += d;
      } else {
        velocity = 0;
      }
    }
    return limit(velocity, max);
  }

  template <class Source>
  static void accelerateFromAngle(Source& source, double radians, double acceleration,
                                  double maxSpeed, bool resetVelocity = true) {
    if (resetVelocity) source.velocity->set(0, 0);
    aimAcceleration(source, radians, acceleration, maxSpeed);
  }

  template <class Source, class Dest>
  static void accelerateTowardsObject(Source& source, const Dest& dest, double acceleration,
                                      double maxSpeed) {
    source.velocity->set(0, 0);
    aimAcceleration(source, BkAngle::angleBetween(source, dest), acceleration, maxSpeed);
  }

  // A weak target goes back to its pool once used.
  template <class Source>
  static void accelerateTowardsPoint(Source& source, const rt::Ref<BkPoint>& target,
                                     double acceleration, double maxSpeed) {
    double radians = angleToPointKeepingIt(source, target);
    source.velocity->set(0, 0);
    aimAcceleration(source, radians, acceleration, maxSpeed);
    target->putWeak();
  }

  template <class Source, class Touch>
  static void accelerateTowardsTouch(Source& source, const Touch& touch, double acceleration,
                                     double maxSpeed) {
    double radians = BkAngle::angleBetweenTouch(source, touch);
    source.velocity->set(0, 0);
    aimAcceleration(source, radians, acceleration, maxSpeed);
  }

  template <class Source>
  static void accelerateTowardsMouse(Source& source, double acceleration, double maxSpeed) {
    accelerateTowardsTouch(source, BkMouseScreenPosition::current(), acceleration, maxSpeed);
  }

  // With maxTime (milliseconds) above 0 the speed is chosen to arrive in that time.
  template <class Source, class Dest>
  static void moveTowardsObject(Source& source, const Dest& dest, double speed = 60,
                                int32_t maxTime = 0) {
    double radians = BkAngle::angleBetween(source, dest);
    if (maxTime > 0) speed = speedFor(BkMath::distanceBetween(source, dest), maxTime);
    setVelocity(source, radians, speed);
  }

  template <class Source>
  static void moveTowardsPoint(Source& source, const rt::Ref<BkPoint>& target, double speed = 60,
                               int32_t maxTime = 0) {
    double radians = angleToPointKeepingIt(source, target);
    if (maxTime > 0) speed = speedFor(distanceToPointKeepingIt(source, target), maxTime);
    setVelocity(source, radians, speed);
    target->putWeak();
  }

  template <class Source, class Touch>
  static void moveTowardsTouch(Source& source, const Touch& touch, double speed = 60,
                               int32_t maxTime = 0) {
    double radians = BkAngle::angleBetweenTouch(source, touch);
    if (maxTime > 0) speed = speedFor(BkMath::distanceToTouch(source, touch), maxTime);
    setVelocity(source, radians, speed);
  }

  template <class Source>
  static void moveTowardsMouse(Source& source, double speed = 60, int32_t maxTime = 0) {
    moveTowardsTouch(source, BkMouseScreenPosition::current(), speed, maxTime);
  }

  // New pooled points.
  static rt::Ref<BkPoint> velocityFromAngle(double angleDegrees, double speed);
  template <class Object>
  static rt::Ref<BkPoint> velocityFromFacing(const Object& object, double speed) {
    return velocityFromRadians(BkAngle::angleFromFacing(object.facing), speed);
  }

  static int32_t speedFor(int32_t distance, int32_t maxTimeMs);

 private:
  static rt::Ref<BkPoint> velocityFromRadians(double radians, double speed);

  // The velocity kept within +-max; 0 means no limit, and a velocity of 0
  // stays (which matters only for a negative max).
  static double limit(double velocity, double max) {
    if (max > 0) {
      // Neither 0 nor NaN lies beyond a positive max, so the two bounds
      // alone give the same result; written so that they compile to a
      // minimum and a maximum instruction instead of four tests.
      velocity = max < velocity ? max : velocity;
      return -max > velocity ? -max : velocity;
    }
    if (velocity != 0 && max != 0) {
      if (velocity > max) {
        velocity = max;
      } else if (velocity < -max) {
        velocity = -max;
      }
    }
    return velocity;
  }

  template <class Source>
  static void aimAcceleration(Source& source, double radians, double acceleration,
                              double maxSpeed) {
    double cos = std::cos(radians);
    double sin = std::sin(radians);
    source.acceleration->set(cos * acceleration, sin * acceleration);
    source.maxVelocity->set(std::fabs(cos * maxSpeed), std::fabs(sin * maxSpeed));
  }

  template <class Source>
  static void setVelocity(Source& source, double radians, double speed) {
    source.velocity->set_x(std::cos(radians) * speed);
    source.velocity->set_y(std::sin(radians) * speed);
  }

  template <class Source>
  static double angleToPointKeepingIt(const Source& source, const rt::Ref<BkPoint>& target) {
    return BkAngle::angleTo(worldOriginX(source), worldOriginY(source), target->x(), target->y(),
                            false);
  }

  template <class Source>
  static int32_t distanceToPointKeepingIt(const Source& source, const rt::Ref<BkPoint>& target) {
    double dx = worldOriginX(source) - target->x();
    double dy = worldOriginY(source) - target->y();
    return toInt32(std::sqrt(dx * dx + dy * dy));
  }
};

}  // namespace brindlekit
