/*
 * Implements half-open containment and overlap for axis-aligned rectangles.
 */
#include "display/geom/Rectangle.h"

#include <algorithm>

namespace display {

void Rectangle::setTo(double nx, double ny, double w, double h) {
  x = nx;
  y = ny;
  width = w;
  height = h;
}

bool Rectangle::contains(double px, double py) const {
  return px >= x && px < x + width && py >= y && py < y + height;
}

Rectangle Rectangle::intersection(const Rectangle& other) const {
  const double l = std::max(x, other.x);
  const double t = std::max(y, other.y);
  const double r = std::min(right(), other.right());
  const double b = std::min(bottom(), other.bottom());
  // Edges that only touch do not overlap: 0 … 10 against 10 … 20 gives l = r = 10 and the empty
  // rectangle.
  if (r <= l || b <= t) return Rectangle();
  return Rectangle(l, t, r - l, b - t);
}

}  // namespace display
