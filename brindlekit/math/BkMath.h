#pragma once
// Small numeric functions and the engine's numeric limits.
#include <cmath>
#include <cstdint>
#include <optional>

#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkScreenPosition.h"
#include "brindlekit/math/BkWorldOrigin.h"
#include "brindlekit/math/Int32.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkRect;

class BkMath : public rt::Object {
 public:
  BkMath() = delete;

  static constexpr double MIN_VALUE_FLOAT = 4.9406564584124654e-324;
  // Deliberately 1.79e308, not the largest double: code compares against it.
  static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
  // One above the smallest 32-bit integer, so that negating it stays in range.
  static constexpr int32_t MIN_VALUE_INT = -2147483647;
  static constexpr int32_t MAX_VALUE_INT = 2147483647;
  static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
  static constexpr double EPSILON = 0.0000001;

  // A min above max yields max.
  static double bound(double value, std::optional<double> min = std::nullopt,
                      std::optional<double> max = std::nullopt);
  static bool inBounds(double value, std::optional<double> min, std::optional<double> max);
  static double lerp(double a, double b, double ratio);
  static double remapToRange(double value, double start1, double stop1, double start2,
                             double stop2);
  // Halves round towards +infinity.
  static double roundDecimal(double value, int32_t precision);
  static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0);
  // Throws "Mod by 0 Error." when the range is empty (max = min - 1).
  static int32_t wrap(int32_t value, int32_t min, int32_t max);

  static int32_t absInt(int32_t n);
  static int32_t minInt(int32_t a, int32_t b);
  static int32_t maxInt(int32_t a, int32_t b);
  static bool isEven(double n);
  static bool isOdd(double n);
  static int32_t signOf(double n);
  static bool sameSign(double a, double b);
  static int32_t numericComparison(double num1, double num2);

  static bool equal(double a, double b, double diff = EPSILON);
  static int32_t getDecimals(double n);
  static double fastSin(double n);
  static double fastCos(double n);
  static double sinh(double n);
  static double dotProduct(double ax, double ay, double bx, double by);
  static double vectorLength(double dx, double dy);

  static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY,
                                 double rectWidth, double rectHeight);
  static bool pointInBkRect(double pointX, double pointY, const BkRect& rect);

  // Any rectangle with x, y, width and height fields (the display layer's).
  template <class Rectangle>
  static bool pointInRectangle(double pointX, double pointY, const Rectangle& rect) {
    return pointInCoordinates(pointX, pointY, rect.x, rect.y, rect.width, rect.height);
  }

  // Distances between world origins (position plus origin) of sprites and
  // points, truncated to whole numbers; the within-tests compare squares and
  // take no root. A weak point goes back to its pool once used.
  template <class SpriteA, class SpriteB>
  static int32_t distanceBetween(const SpriteA& spriteA, const SpriteB& spriteB) {
    return toInt32(std::sqrt(squaredDistance(spriteA, worldOriginX(spriteB), worldOriginY(spriteB))));
  }

  template <class Sprite>
  static int32_t distanceToPoint(const Sprite& sprite, const rt::Ref<BkPoint>& point) {
    double squared = squaredDistance(sprite, point->x(), point->y());
    point->putWeak();
    return toInt32(std::sqrt(squared));
  }

  // To a touch's screen position (meaningful while the camera is neither
  // scrolled nor zoomed: a world position is compared with a screen one).
  template <class Sprite, class Touch>
  static int32_t distanceToTouch(const Sprite& sprite, const Touch& touch) {
    return toInt32(std::sqrt(squaredDistance(sprite, pointerScreenX(touch), pointerScreenY(touch))));
  }

  template <class Sprite, class Touch>
  static bool isDistanceToTouchWithin(const Sprite& sprite, const Touch& touch, double distance,
                                      bool includeEqual = false) {
    double squared = squaredDistance(sprite, pointerScreenX(touch), pointerScreenY(touch));
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
  }

  // To the mouse's screen position, with the same caveat as for a touch.
  template <class Sprite>
  static int32_t distanceToMouse(const Sprite& sprite) {
    return distanceToTouch(sprite, BkMouseScreenPosition::current());
  }

  template <class Sprite>
  static bool isDistanceToMouseWithin(const Sprite& sprite, double distance, bool includeEqual = false) {
    return isDistanceToTouchWithin(sprite, BkMouseScreenPosition::current(), distance, includeEqual);
  }

  // Whether the mouse is in the rectangle (edges included): its world
  // position in BkG.camera or its screen position. True without a rectangle.
  static bool mouseInBkRect(bool useWorldCoords, const BkRect* rect);

  template <class SpriteA, class SpriteB>
  static bool isDistanceWithin(const SpriteA& spriteA, const SpriteB& spriteB, double distance,
                               bool includeEqual = false) {
    double squared = squaredDistance(spriteA, worldOriginX(spriteB), worldOriginY(spriteB));
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
  }

  template <class Sprite>
  static bool isDistanceToPointWithin(const Sprite& sprite, const rt::Ref<BkPoint>& point,
                                      double distance, bool includeEqual = false) {
    double squared = squaredDistance(sprite, point->x(), point->y());
    point->putWeak();
    return includeEqual ? squared <= distance * distance : squared < distance * distance;
  }

 private:
  static double foldedSinPolynomial(double n);

  template <class Sprite>
  static double squaredDistance(const Sprite& sprite, double x, double y) {
    double dx = worldOriginX(sprite) - x;
    double dy = worldOriginY(sprite) - y;
    return dx * dx + dy * dy;
  }
};

}  // namespace brindlekit
