/*
 * Samples the ellipse at equal angles, starting from the box's right edge. The first point is not
 * repeated at the end to close the outline.
 */
#include "display/EllipseOutline.h"

#include <cmath>
#include <numbers>

namespace display {

void EllipseOutline::write(double x, double y, double width, double height, double (&xy)[kSegments * 2]) {
  const double rx = width / 2, ry = height / 2, cx = x + rx, cy = y + ry;
  for (int i = 0; i < kSegments; ++i) {
    const double angle = 2 * std::numbers::pi * i / kSegments;
    xy[2 * i] = cx + rx * std::cos(angle);
    xy[2 * i + 1] = cy + ry * std::sin(angle);
  }
}

}  // namespace display
