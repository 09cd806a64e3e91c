#pragma once
// Angle conversions and the angles from a sprite to other things. Radians
// unless a name or flag says degrees; y points down, so positive angles turn
// clockwise on screen.
#include <cmath>
#include <cstdint>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkScreenPosition.h"
#include "brindlekit/math/BkWorldOrigin.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkAngle : public rt::Object {
 public:
  BkAngle() = delete;

  static double get_TO_DEG();
  static double get_TO_RAD();

  // Into [-180, 180]; 180 and -180 themselves stay.
  static double wrapAngle(double angle);
  static double asDegrees(double radians);
  static double asRadians(double degrees);

  // From A's world origin to B's.
  template <class SpriteA, class SpriteB>
  static double angleBetween(const SpriteA& spriteA, const SpriteB& spriteB,
                             bool inDegrees = false) {
    return angleTo(worldOriginX(spriteA), worldOriginY(spriteA), worldOriginX(spriteB),
                   worldOriginY(spriteB), inDegrees);
  }

  // From the sprite's world origin to the point; a weak point goes back.
  template <class Sprite>
  static double angleBetweenPoint(const Sprite& sprite, const rt::Ref<BkPoint>& point,
                                  bool inDegrees = false) {
    double angle = angleTo(worldOriginX(sprite), worldOriginY(sprite), point->x(), point->y(),
                           inDegrees);
    point->putWeak();
    return angle;
  }

  // From the object's screen position to the touch's.
  template <class Object, class Touch>
  static double angleBetweenTouch(Object& object, const Touch& touch, bool inDegrees = false) {
    rt::Ref<BkPoint> screen = object.getScreenPosition();
    double angle = angleTo(screen->x(), screen->y(), pointerScreenX(touch), pointerScreenY(touch),
                           inDegrees);
    screen->put();
    return angle;
  }

  // From the object's screen position to the mouse's; 0 without an object.
  template <class Object>
  static double angleBetweenMouse(Object* object, bool inDegrees = false) {
    return object ? angleBetweenTouch(*object, BkMouseScreenPosition::current(), inDegrees) : 0;
  }
  template <class Object>
  static double angleBetweenMouse(Object& object, bool inDegrees = false) {
    return angleBetweenMouse(&object, inDegrees);
  }

  // Degrees of a facing (LEFT, RIGHT, UP, DOWN and their diagonal unions);
  // any other value is 0.
  static double angleFromFacing(int32_t facing, bool inDegrees = false);
  // Into point (a new pooled point when null): x = radius cos, y = radius sin.
  static rt::Ref<BkPoint> getCartesianCoords(double radius, double angleDegrees,
                                             const rt::Ref<BkPoint>& point = nullptr);
  // Into point (a new pooled point when null): x = radius, y = angle in degrees.
  static rt::Ref<BkPoint> getPolarCoords(double x, double y,
                                         const rt::Ref<BkPoint>& point = nullptr);

  static double angleTo(double fromX, double fromY, double toX, double toY, bool inDegrees);
};

}  // namespace brindlekit
