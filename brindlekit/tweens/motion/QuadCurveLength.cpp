/*
 * Gives the length of a quadratic Bézier curve by a closed formula, and by numeric integration
 * when that yields no finite number.
 */
#include "brindlekit/tweens/motion/QuadCurveLength.h"

#include <cmath>

namespace brindlekit {
namespace {

// Simpson's rule over the speed |B'(u)| = |2(1-u)(c-s) + 2u(e-c)|.
double integrated(double sx, double sy, double cx, double cy, double ex, double ey) {
  constexpr int kIntervals = 256;
  auto speed = [&](double u) {
    const double dx = 2 * (1 - u) * (cx - sx) + 2 * u * (ex - cx);
    const double dy = 2 * (1 - u) * (cy - sy) + 2 * u * (ey - cy);
    return std::sqrt(dx * dx + dy * dy);
  };
  double sum = speed(0) + speed(1);
  // Simpson weights: the ends count once, odd steps four times, even steps twice, which needs an
  // even number of intervals.
  for (int i = 1; i < kIntervals; ++i) sum += speed(static_cast<double>(i) / kIntervals) * (i % 2 ? 4 : 2);
  return sum / (3.0 * kIntervals);
}

}  // namespace

double QuadCurveLength::of(double sx, double sy, double cx, double cy, double ex, double ey) {
  const double ax = sx - 2 * cx + ex;
  const double ay = sy - 2 * cy + ey;
  const double bx = 2 * cx - 2 * sx;
  const double by = 2 * cy - 2 * sy;
  // The squared speed at u is k2·u² + k1·u + k0; s and r0 are twice the speed at u = 1 and u = 0.
  const double k2 = 4 * (ax * ax + ay * ay);
  const double k1 = 4 * (ax * bx + ay * by);
  const double k0 = bx * bx + by * by;
  const double s = 2 * std::sqrt(k2 + k1 + k0);
  const double r2 = std::sqrt(k2);
  const double r32 = 2 * k2 * r2;
  const double r0 = 2 * std::sqrt(k0);
  const double q = k1 / r2;
  const double length =
      (r32 * s + r2 * k1 * (s - r0) + (4 * k0 * k2 - k1 * k1) * std::log((2 * r2 + q + s) / (q + r0))) /
      (4 * r32);
  // Points (0,0), (1,0), (2,0) make k2 zero and the formula NaN; integrating gives 2.
  if (std::isfinite(length)) return length;
  return integrated(sx, sy, cx, cy, ex, ey);
}

}  // namespace brindlekit
