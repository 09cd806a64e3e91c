/*
 * Works out one child's drawing state from its parent's: colour and blend first, then the matrix
 * onto the target, then the clip. A child without a scroll rectangle returns early, its content
 * matrix equal to local and its clip fields at their defaults.
 */
#include "display/ChildPlacement.h"

#include <algorithm>

#include "display/DisplayObject.h"

namespace display {

ChildPlacement ChildPlacement::of(const DisplayObject& child, const Matrix& parentMatrix,
                                  const ColorTransform& parentColorTransform, BlendMode parentBlend) {
  ChildPlacement place;
  place.colorTransform = child.colorTransformRef();
  place.colorTransform.alphaMultiplier *= child.alpha();
  place.colorTransform.concat(parentColorTransform);
  place.blend = child.blendMode() == BlendMode::Normal ? parentBlend : child.blendMode();
  place.local = child.localMatrix();
  place.local.concat(parentMatrix);
  place.content = place.local;

  const auto scroll = child.scrollRect();
  if (!scroll) return place;
  const Matrix& local = place.local;
  place.clipped = true;
  place.clipCorners = {local.transformPoint(0, 0), local.transformPoint(scroll->width, 0),
                       local.transformPoint(scroll->width, scroll->height), local.transformPoint(0, scroll->height)};
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const Point& p : place.clipCorners) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  place.clipBounds = Rectangle(minX, minY, maxX - minX, maxY - minY);
  // Edges stay parallel to the axes under scaling or flipping (b and c zero) and under quarter
  // turns (a and d zero).
  place.clipAxisAligned = (local.b == 0 && local.c == 0) || (local.a == 0 && local.d == 0);
  Matrix inner;
  // The scroll offset comes before the child's matrix, so content at (scroll.x, scroll.y) lands on
  // the child's origin.
  inner.translate(-scroll->x, -scroll->y);
  inner.concat(local);
  place.content = inner;
  return place;
}

}  // namespace display
